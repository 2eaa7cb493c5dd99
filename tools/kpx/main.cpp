#include <cstdio>

int main() {
    std::puts("kpx: no verbs yet");
    return 0;
}
