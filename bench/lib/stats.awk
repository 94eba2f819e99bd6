# Reads "name value" lines; prints "name median min max count" per name,
# in the order the names first appear.
{
  if (!($1 in count)) order[++names] = $1
  values[$1, ++count[$1]] = $2
}
END {
  for (k = 1; k <= names; ++k) {
    name = order[k]
    n = count[name]
    for (i = 1; i <= n; ++i) sorted[i] = values[name, i]
    for (i = 2; i <= n; ++i) {  # insertion sort: a few dozen values
      v = sorted[i]
      for (j = i - 1; j >= 1 && sorted[j] > v; --j) sorted[j + 1] = sorted[j]
      sorted[j + 1] = v
    }
    median = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    print name, median, sorted[1], sorted[n], n
  }
}
