@ Busy loop of about three cycles per count (r0 = count).
	.syntax unified
	.thumb
	.text
	.global	delay_cycles
	.type	delay_cycles, %function
delay_cycles:
	subs	r0, r0, #1
	bne	delay_cycles
	bx	lr
	.size	delay_cycles, . - delay_cycles
