/* The interrupt priorities, free of timing: flags raised by the program while interrupts are
   off are taken in priority and polling order once EA is set; a handler that raises a
   higher-priority flag is interrupted at once, one that raises a flag of its own level is
   not. Every handler writes its number into the order list (0x10 more when it ends after
   raising a flag). */
#include <8051.h>
#include "free_stack.h"

__data __at(0x70) unsigned char order[12]; /* above the stack */
__data __at(0x7C) unsigned char count;

static void note(unsigned char n)
{
    order[count++] = n;
}

void int0_isr(void) __interrupt(0)
{
    note(0);
}

void t0_isr(void) __interrupt(1)
{
    TF0 = 0;
    note(1);
    if (count < 6)
        TF1 = 1; /* high priority: taken inside this handler */
    note(0x11);
}

void int1_isr(void) __interrupt(2)
{
    note(2);
    IE0 = 1; /* low priority, like this one: waits for the RETI */
    note(0x12);
}

void t1_isr(void) __interrupt(3)
{
    TF1 = 0;
    note(3);
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    IT0 = 1;
    IT1 = 1;
    PT1 = 1;
    IE = 0x0F; /* EX0, ET0, EX1, ET1; EA still off */
    IE1 = 1;
    TF0 = 1;
    IE0 = 1;
    TF1 = 1;
    EA = 1;
    while (count < 8)
        ;
    EA = 0;
    clear_free_stack(0x70);
    stop();
}
