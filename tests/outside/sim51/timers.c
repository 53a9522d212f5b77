/* Timers 0 and 1 and the interrupts: timer 0 in mode 1 at low priority (a slow handler),
   timer 1 in mode 2 at high priority (it interrupts the slow one), INT0 on falling edges
   made on its own pin; then timer 0 in mode 0, split in mode 3, as a counter of its pin,
   and gated by INT0. */
#include <8051.h>
#include "free_stack.h"

__data __at(0x30) unsigned char t0Count;
__data __at(0x31) unsigned char t1Count;
__data __at(0x32) unsigned char nested;
__data __at(0x33) unsigned char int0Count;
__data __at(0x34) unsigned char inT0;
__data __at(0x35) unsigned char mode0Overflows;
__data __at(0x36) unsigned char mode3Overflows;
__data __at(0x37) unsigned char counted;
__data __at(0x38) unsigned char gatedLow;
__data __at(0x39) unsigned char gatedHigh;
__data __at(0x3A) unsigned char toggles;

void t0_isr(void) __interrupt(1)
{
    unsigned char i;
    TH0 = 0xFC;
    TL0 = 0x00;
    inT0 = 1;
    t0Count++;
    for (i = 0; i < 60; i++)
        ;
    inT0 = 0;
}

void t1_isr(void) __interrupt(3)
{
    t1Count++;
    if (inT0)
        nested++;
}

void int0_isr(void) __interrupt(0)
{
    int0Count++;
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    unsigned char i;
    TMOD = 0x21;
    TH0 = 0xFC;
    TL0 = 0x00;
    TH1 = 0x38;
    TL1 = 0x38;
    PT1 = 1;
    IT0 = 1;
    ET0 = 1;
    ET1 = 1;
    EX0 = 1;
    EA = 1;
    TR0 = 1;
    TR1 = 1;
    while (t0Count < 12) {
        P3_2 = 0;
        P3_2 = 1;
        toggles++;
    }
    EA = 0;
    TR0 = 0;
    TR1 = 0;
    TF0 = 0;
    TF1 = 0;

    TMOD = 0x00; /* timer 0, mode 0 */
    TH0 = 0;
    TL0 = 0;
    TR0 = 1;
    while (mode0Overflows < 2) {
        if (TF0) {
            TF0 = 0;
            mode0Overflows++;
        }
    }
    TR0 = 0;

    TMOD = 0x03; /* timer 0 split: TH0 runs under TR1 and raises TF1 */
    TH0 = 0;
    TL0 = 0;
    TR0 = 1;
    TR1 = 1;
    while (mode3Overflows < 3) {
        if (TF1) {
            TF1 = 0;
            mode3Overflows++;
        }
    }
    TR0 = 0;
    TR1 = 0;
    TF0 = 0;

    TMOD = 0x05; /* timer 0 counts its pin T0 (P3.4) */
    TH0 = 0;
    TL0 = 0;
    TR0 = 1;
    for (i = 0; i < 10; i++) {
        P3_4 = 0;
        P3_4 = 1;
    }
    TR0 = 0;
    counted = TL0;

    TMOD = 0x09; /* timer 0 gated by INT0 */
    TH0 = 0;
    TL0 = 0;
    P3_2 = 0;
    TR0 = 1;
    for (i = 0; i < 20; i++)
        ;
    gatedLow = TL0;
    P3_2 = 1;
    for (i = 0; i < 20; i++)
        ;
    TR0 = 0;
    gatedHigh = TL0;
    IE0 = 0;
    clear_free_stack(0x30);
    stop();
}
