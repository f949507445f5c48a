# cmake -DIN=<header.gch> -DOUT=<header.gch.sum> -P PchSum.cmake
# Writes the checksum ccache hashes in place of a large precompiled header.
file(SHA256 "${IN}" _sum)
file(WRITE "${OUT}.tmp" "${_sum}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
