// Entry point of Dots & Castles.
#include <cstdio>

int main() {
    std::puts("Dots & Castles: the engine is being assembled.");
    return 0;
}
