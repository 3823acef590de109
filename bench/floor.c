/* floor FILE: reads the file and puts every byte into its class once
   (letter, digit, blank, line end, sign, other), the least any compiler
   of the file must do. Prints the count of each class. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { cOther, cLetter, cDigit, cBlank, cLineEnd, cSign, cCount };

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor FILE\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        perror(argv[1]);
        return 1;
    }
    unsigned char table[256];
    for (int c = 0; c < 256; ++c) {
        table[c] = cOther;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') table[c] = cLetter;
        if (c >= '0' && c <= '9') table[c] = cDigit;
        if (c == ' ' || c == '\t') table[c] = cBlank;
        if (c == '\r' || c == '\n') table[c] = cLineEnd;
        if (c && strchr(":=;(){}<>+-.,*/!&|^", c)) table[c] = cSign;
    }
    static unsigned char buf[1 << 16];
    unsigned long long counts[cCount] = {0};
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0)
        for (size_t i = 0; i < got; ++i) ++counts[table[buf[i]]];
    fclose(f);
    printf("other %llu letter %llu digit %llu blank %llu lineend %llu sign %llu\n", counts[cOther],
           counts[cLetter], counts[cDigit], counts[cBlank], counts[cLineEnd], counts[cSign]);
    return 0;
}
