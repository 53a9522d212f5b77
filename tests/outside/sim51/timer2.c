/* An 8052's timer 2: auto-reload with its interrupt, capture on T2EX (P1.1) edges, then the
   baud-rate generator of the serial port sending a text. */
#include <8052.h>
#include "free_stack.h"

__data __at(0x30) unsigned char t2Count;
__data __at(0x31) unsigned char captures;
__data __at(0x32) unsigned char capturedLow;
__data __at(0x33) unsigned char capturedHigh;
__data __at(0x34) unsigned char reloads;
__idata __at(0xC0) unsigned char high[4]; /* the 8052's upper internal RAM */
const char text[] = "Timer 2 baud\r\n";

void t2_isr(void) __interrupt(5)
{
    TF2 = 0;
    t2Count++;
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    const char *p;
    unsigned char i;
    for (i = 0; i < 4; i++)
        high[i] = 0xC0 + i;
    RCAP2H = 0xFF;
    RCAP2L = 0x00;
    TH2 = 0xFF;
    TL2 = 0x00;
    ET2 = 1;
    EA = 1;
    TR2 = 1;
    while (t2Count < 5)
        ;
    EA = 0;
    TR2 = 0;

    T2CON = 0x09; /* capture, EXEN2 */
    TH2 = 0;
    TL2 = 0;
    TR2 = 1;
    for (i = 0; i < 3; i++) {
        P1_1 = 0;
        P1_1 = 1;
        if (EXF2) {
            EXF2 = 0;
            captures++;
        }
    }
    TR2 = 0;
    capturedLow = RCAP2L;
    capturedHigh = RCAP2H;

    T2CON = 0x08; /* auto-reload, EXEN2: a T2EX edge reloads */
    RCAP2H = 0x12;
    RCAP2L = 0x34;
    TR2 = 1;
    P1_1 = 0;
    P1_1 = 1;
    if (EXF2) {
        EXF2 = 0;
        reloads++;
    }
    TR2 = 0;

    SCON = 0x50;
    RCAP2H = 0xFF;
    RCAP2L = 0xDC;
    TH2 = 0xFF;
    TL2 = 0xDC;
    T2CON = 0x34; /* RCLK, TCLK, TR2 */
    for (p = text; *p; p++) {
        SBUF = *p;
        while (!TI)
            ;
        TI = 0;
    }
    TR2 = 0;
    clear_free_stack(0x30);
    stop();
}
