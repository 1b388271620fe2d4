" Loads editors/vim into a bare Vim and compares what its syntax groups say
" with the table of expected classes. Run by check_vim.sh, which sets:
"   g:root     the top of the project
"   g:table    the table of expected classes (expected.txt)
"   g:clean    files in which no word may show as an error
"   g:foreign  an .asm file of another assembler, which must keep its own type
" Failures go to standard error, and Vim then exits with status 1.

let s:failures = []

function! s:Fail(message) abort
  call add(s:failures, a:message)
endfunction

" Opens a file of the project, unless it is open already (without a redraw, Vim
" keeps the syntax of a reloaded buffer's first look); reports any error on the
" way.
function! s:Open(path) abort
  let l:name = fnamemodify(g:root . '/' . a:path, ':p')
  if l:name ==# expand('%:p')
    return
  endif
  let v:errmsg = ''
  silent execute 'edit!' fnameescape(g:root . '/' . a:path)
  if v:errmsg !=# ''
    call s:Fail(a:path . ': ' . v:errmsg)
  endif
endfunction

function! s:Group(line, col) abort
  return synIDattr(synID(a:line, a:col, 1), 'name')
endfunction

filetype on
syntax on

" Final highlight group of each class met in the table.
let s:shown_as = {}

for s:row in readfile(g:table)
  if s:row =~# '^\s*\%(#\|$\)'
    continue
  endif
  let [s:path, s:line, s:word, s:class] = split(s:row)
  call s:Open(s:path)
  if &filetype !=# 'brimlow'
    call s:Fail(s:path . ': file type "' . &filetype . '", not brimlow')
    continue
  endif
  let s:line = str2nr(s:line)
  let s:start = stridx(getline(s:line), s:word)
  if s:start < 0
    call s:Fail(s:path . ':' . s:line . ': no "' . s:word . '" on the line')
    continue
  endif
  let s:want = 'brimlow' . s:class
  for s:col in range(s:start + 1, s:start + strlen(s:word))
    let s:got = s:Group(s:line, s:col)
    if s:got !=# s:want
      call s:Fail(printf('%s:%d:%d: "%s" is %s, expected %s',
            \ s:path, s:line, s:col, s:word, s:got ==# '' ? 'plain' : s:got, s:want))
      break
    endif
  endfor
  let s:id = synID(s:line, s:start + 1, 1)
  let s:shown_as[s:class] = synIDattr(synIDtrans(s:id), 'name')
  if s:shown_as[s:class] ==# s:want
    call s:Fail(s:want . ' is linked to no highlight group')
  endif
endfor

for [s:one, s:other] in [['Mnemonic', 'Label'], ['Mnemonic', 'Comment'], ['Label', 'Comment']]
  if get(s:shown_as, s:one, '') ==# get(s:shown_as, s:other, '')
    call s:Fail(s:one . ' and ' . s:other . ' look the same: '
          \ . get(s:shown_as, s:one, '(not in the table)'))
  endif
endfor

for s:path in g:clean
  call s:Open(s:path)
  for s:line in range(1, line('$'))
    for s:col in range(1, strlen(getline(s:line)))
      if s:Group(s:line, s:col) ==# 'brimlowError'
        call s:Fail(printf('%s:%d:%d: shown as an error', s:path, s:line, s:col))
        break
      endif
    endfor
  endfor
endfor

call s:Open(g:foreign)
if &filetype ==# 'brimlow'
  call s:Fail(g:foreign . ': taken for a Quorrel source')
endif

if empty(s:failures)
  qall!
endif
call writefile(s:failures, '/dev/stderr')
cquit
