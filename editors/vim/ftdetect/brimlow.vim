" Quorrel sources share the extension .asm with other assemblers: a file is
" taken as one when a line among the first 200 (all that the assembler reads)
" starts with the header ".zem" or ".ZEM".
function! s:BrimlowDetect() abort
  for line in getline(1, 200)
    if line =~# '^\.\%(zem\|ZEM\)'
      set filetype=brimlow
      return
    endif
  endfor
endfunction
autocmd BufNewFile,BufRead *.asm call s:BrimlowDetect()
