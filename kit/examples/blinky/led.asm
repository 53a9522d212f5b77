; Toggles the LED on port 1, bit 0 (bit address 0x90).
	.module led
	.globl	_led_toggle

	.area	CSEG	(CODE)
_led_toggle:
	cpl	0x90
	ret
