// Does nothing: the baseline for Wine's own process start in the benchmarks.
int main() { return 0; }
