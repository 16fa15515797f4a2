#include <cstdio>

int main() {
    std::fprintf(stderr, "dashfall: not ready yet\n");
    return 2;
}
