; A new 8051 program in assembler, built with sdas8051 and linked by SDCC: SDCC's start-up
; code calls _main after it has set up the stack.
	.module	main
	.globl	_main

	; the areas SDCC's start-up code expects in every program
	.area	HOME	(CODE)
	.area	XSEG	(XDATA)
	.area	PSEG	(PAG,XDATA)

	.area	CSEG	(CODE)
_main:
	sjmp	_main		; your code here
