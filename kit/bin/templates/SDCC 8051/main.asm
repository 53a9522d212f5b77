; A new 8051 program in assembler, built with sdas8051 and linked by sdcc. A program of
; assembler sources alone gets none of SDCC's start-up code: the reset vector below starts
; _main, with the stack pointer at its reset value 07h (the stack grows from 08h, over
; register banks 1 to 3: set SP first in _main when the program uses those banks).
	.module	main
	.globl	_main

	; HOME, XSEG and PSEG: sdcc's link command gives each a base address and warns when one
	; is missing
	.area	HOME	(CODE)
	ljmp	_main		; the reset vector, at 0000
	.area	XSEG	(XDATA)
	.area	PSEG	(PAG,XDATA)

	.area	CSEG	(CODE)
_main:
	sjmp	_main		; your code here
