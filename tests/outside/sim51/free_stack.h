/* The free stack above SP holds what the last interrupts pushed (return addresses, saved
   registers), which depends on the instruction each came after: a program clears it up to
   its first variable before it stops, so that its final state is the same on any correct
   timing of interrupt entry. */
static void clear_free_stack(unsigned char top)
{
    __idata unsigned char *p = (__idata unsigned char *)(SP + 1);
    while (p != (__idata unsigned char *)top)
        *p++ = 0;
}
