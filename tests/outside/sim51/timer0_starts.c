/* Timer 0 started and stopped around three NOPs, then started again before three more: the
   cycle of the SETB that sets TR0 does not count, that of the CLR that clears it does. */
#include <8051.h>

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    TMOD = 0x01;
    TH0 = 0;
    TL0 = 0;
    TR0 = 1;
    __asm__("nop\n nop\n nop");
    TR0 = 0;
    TR0 = 1;
    __asm__("nop\n nop\n nop");
    stop();
}
