" Vim syntax file
" Language:   Quorrel source (the Brimlow assembler), *.asm
"
" The assembler reads only the lines between the header (".zem" or ".ZEM" in
" column 1) and the terminator (".END" or ".end" in column 1); everything else,
" and the rest of those two lines, is shown as ignored text. A line is split
" into words at white space and ends at the first ";". Column 1 decides the
" form: "." starts a label, or the data definition ".DC"/".dc"; a line that
" starts with white space is never labelled. Mnemonics match in all upper or
" all lower case only; any other word where a mnemonic belongs is shown as an
" error, and so is a data value the assembler refuses or a word after the last
" one a form takes.

if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syn case match
" Whether a line is read at all depends on the header above it.
syn sync fromstart

" White space, a word character, and the end of a word (looked ahead at).
let s:s = '[ \t\x0b\x0c\r]'
let s:w = '[^ \t\x0b\x0c\r;]'
let s:e = '\%(' . s:s . '\|;\|$\)\@='
let s:dc = '\.\%(DC\|dc\)' . s:e
let s:label = '\.\%(\%(DC\|dc\)' . s:e . '\)\@!' . s:w . '*'
" What stands before the word in each place of a statement, from column 1 on.
let s:before_operand = '\%(^' . s:s . '\+' . s:w . '\+' . s:s . '\+'
      \ . '\|^[^. \t\x0b\x0c\r;]' . s:w . '*' . s:s . '\+'
      \ . '\|^' . s:label . s:s . '\+' . s:w . '\+' . s:s . '\+\)'
let s:at_mnemonic = '\%(\%(^' . s:s . '\+\|^' . s:label . s:s . '\+\)\@<=\|^\.\@!\)'
let s:at_operand = s:before_operand . '\@<='
let s:at_surplus = '\%(' . s:before_operand . '\%(' . s:w . '\+' . s:s . '\+\)\+\)\@<='
let s:at_data_name = '\%(^' . s:dc . s:s . '\+\)\@<='
let s:at_data_value = '\%(^' . s:dc . s:s . '\+' . s:w . '\+' . s:s . '\+\)\@<='
let s:at_data_surplus = '\%(^' . s:dc . s:s . '\+' . s:w . '\+' . s:s . '\+'
      \ . '\%(' . s:w . '\+' . s:s . '\+\)\+\)\@<='
let s:mnemonic = '\%(STOP\|ADD\|SUB\|STO\|STA\|LOAD\|B\|BZ\|BP\|READ\|PRINT'
      \ . '\|stop\|add\|sub\|sto\|sta\|load\|b\|bz\|bp\|read\|print\)' . s:e
" A data value the assembler takes: one to three digits, or "-" and one to
" three digits that are not all 0.
let s:data_value = '\%([0-9]\{1,3}\|-\%([0-9]\{,2}[1-9]\)\@=[0-9]\{1,3}\)' . s:e

function! s:Match(group, pattern) abort
  execute 'syn match' a:group '"' . escape(a:pattern, '"') . '" contained'
endfunction

" Where two items start at the same place, the one defined later wins.
call s:Match('brimlowError', s:at_mnemonic . s:w . '\+')
call s:Match('brimlowMnemonic', s:at_mnemonic . s:mnemonic)
call s:Match('brimlowName', s:at_operand . s:w . '\+')
call s:Match('brimlowNumber', s:at_operand . '-\=[0-9]\+' . s:e)
call s:Match('brimlowError', s:at_surplus . s:w . '\+')
call s:Match('brimlowLabel', '^' . s:label)
call s:Match('brimlowDataKeyword', '^' . s:dc)
call s:Match('brimlowDataName', s:at_data_name . s:w . '\+')
call s:Match('brimlowError', s:at_data_value . s:w . '\+')
call s:Match('brimlowNumber', s:at_data_value . s:data_value)
call s:Match('brimlowError', s:at_data_surplus . s:w . '\+')
syn match brimlowComment ";.*" contained
" The rest of the header line.
syn match brimlowIgnored "\%(^\.\%(zem\|ZEM\)\)\@4<=.*" contained
" The terminator and everything after it.
syn region brimlowIgnored matchgroup=brimlowTerminator start="^\.\%(END\|end\)" end="\%$" contained

" Everything before the header, then the program from the header on.
syn region brimlowIgnored start="\%^" end="^\ze\.\%(zem\|ZEM\)"
syn region brimlowProgram matchgroup=brimlowHeader start="^\.\%(zem\|ZEM\)" end="\%$"
      \ contains=brimlowError,brimlowMnemonic,brimlowName,brimlowNumber,brimlowLabel,
      \brimlowDataKeyword,brimlowDataName,brimlowComment,brimlowIgnored

delfunction s:Match

hi def link brimlowHeader      PreProc
hi def link brimlowTerminator  PreProc
hi def link brimlowDataKeyword PreProc
hi def link brimlowIgnored     Comment
hi def link brimlowComment     Comment
hi def link brimlowLabel       Function
hi def link brimlowMnemonic    Statement
hi def link brimlowDataName    Identifier
hi def link brimlowName        Identifier
hi def link brimlowNumber      Number
hi def link brimlowError       Error

let b:current_syntax = "brimlow"

let &cpo = s:cpo_save
unlet s:cpo_save
