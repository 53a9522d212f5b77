/* Idle mode: the CPU stops while the timers and the serial port run on; an enabled interrupt
   clears IDL and wakes it, and its RETI returns to the instruction after the one that set
   IDL. Timer 1's flag, whose interrupt is off, wakes nothing. */
#include <8051.h>
#include "free_stack.h"

__data __at(0x30) unsigned char wakes;     /* timer 0 interrupts */
__data __at(0x31) unsigned char pconInIsr; /* PCON as the timer 0 handler saw it */
__data __at(0x32) unsigned char passes;    /* idle ends: main goes on once per wake */
__data __at(0x33) unsigned char sent;      /* serial interrupts */
__data __at(0x34) unsigned char flags;     /* TCON after the three idles */

void t0_isr(void) __interrupt(1)
{
    wakes++;
    pconInIsr = PCON;
}

void serial_isr(void) __interrupt(4)
{
    TI = 0;
    sent++;
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    TMOD = 0x22;  /* both timers in mode 2 */
    TH0 = 0x00;   /* timer 0: 256 cycles an overflow */
    TL0 = 0x00;
    TH1 = 0xF8;   /* timer 1: 8 cycles an overflow, no interrupt */
    TL1 = 0xF8;
    PCON = SMOD;
    ET0 = 1;
    EA = 1;
    TR1 = 1;
    TR0 = 1;
    while (passes < 3) {
        PCON |= IDL;
        passes++;
    }
    flags = TCON;

    /* The serial port sends while the CPU idles: its TI interrupt wakes it. (s51 runs the
       instruction after the one that set IDL before it vectors; the wait ends alike.) */
    ET0 = 0;
    SCON = 0x40; /* mode 1, clocked by timer 1 */
    ES = 1;
    SBUF = 'I';
    PCON |= IDL;
    while (!sent)
        ;
    EA = 0;
    clear_free_stack(0x30);
    stop();
}
