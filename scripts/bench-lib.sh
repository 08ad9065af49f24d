# Shared by the benchmark scripts (sourced).

# Median of the numbers on standard input: the middle one, or the mean of the
# two middle ones for an even count; 0 for none.
median() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) print 0
    else if (NR % 2) print v[(NR + 1) / 2]
    else { m = (v[NR / 2] + v[NR / 2 + 1]) / 2; if (m == int(m)) print m; else printf "%.2f\n", m } }'
}
