/* Timer 1 started in a called function, then its RET, a MOV and ten turns of a DJNZ loop. */
#include <8051.h>

void stop(void)
{
    for (;;)
        ;
}

void start_timer1(void)
{
    TR1 = 1;
}

void main(void)
{
    TMOD = 0x10;
    TH1 = 0;
    TL1 = 0;
    start_timer1();
    __asm
        mov r7,#10
    00001$:
        djnz r7,00001$
    __endasm;
    stop();
}
