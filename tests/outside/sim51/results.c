/* Exercises arithmetic, code-memory tables, external RAM and calls; leaves its results at
   fixed addresses and ends in a loop. */
__data __at(0x30) unsigned char results[8];
__data __at(0x38) unsigned int product;
__data __at(0x3A) unsigned int quotient;
__data __at(0x3C) unsigned char done;
__xdata __at(0x0100) unsigned int squares[8];

static const __code unsigned char table[] = {3, 1, 4, 1, 5, 9, 2, 6};

unsigned char sum(unsigned char n)
{
    unsigned char i, s = 0;
    for (i = 0; i < n; i++)
        s += table[i];
    return s;
}

void main(void)
{
    unsigned char i;
    for (i = 0; i < 8; i++) {
        squares[i] = (unsigned int)i * i * 37u;
        results[i] = sum(i + 1) ^ (i << 4);
    }
    product = squares[7] + squares[3];
    quotient = product / 7u + product % 7u;
    done = 0x5A;
    for (;;)
        ;
}
