/* Power-down: the oscillator stops, so the timers, the serial port and the interrupts stop
   with the CPU; only a reset ends it. */
#include <8051.h>
#include "free_stack.h"

__data __at(0x30) unsigned char ticks;
__data __at(0x31) unsigned char before;  /* TL0 before the power-down */
__data __at(0x32) unsigned char after;   /* never written */

void t0_isr(void) __interrupt(1)
{
    ticks++;
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    TMOD = 0x02;
    TH0 = 0xC0; /* 64 cycles an overflow */
    TL0 = 0xC0;
    ET0 = 1;
    EA = 1;
    TR0 = 1;
    while (ticks < 2)
        ;
    EA = 0;
    clear_free_stack(0x30);
    before = TL0;
    PCON |= PD;
    after = 1;
    stop();
}
