#!/usr/bin/env bash
# The wallet (state/wallet.*) is the only code that names the saved coin balance: every other
# screen earns, spends and reads through it, so no screen can skip the saturating sum, let the
# balance go below zero or leave a label behind. Tests and the fuzz targets' seeds may name it.
# Also refuses an offender on a tiny tree, so the search itself cannot rot into passing.
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

# offenders ROOT: every line outside the wallet, the tests and fuzz/ that names the balance key.
offenders() {
    (cd "$1" && grep -rnE 'keys::TotalEarning|(Get|Set)Int\("TotalEarning"' \
        --include='*.h' --include='*.cpp' . 2>/dev/null |
        grep -vE '^\./(state/wallet\.(h|cpp)|tests/|fuzz/|build/)')
}

failed=0
if found="$(offenders "$root")"; then
    echo "FAIL: the coin balance is named outside state/wallet.*; earn, spend or read it there:"
    echo "$found"
    failed=1
fi

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/meta" "$tree/state" "$tree/tests/meta"
printf 'void Pay() { Prefs().SetInt(keys::TotalEarning, 5); }\n' >"$tree/meta/shop.cpp"
printf 'int Balance() { return Prefs().GetInt(keys::TotalEarning, 0); }\n' >"$tree/state/wallet.cpp"
printf 'void Seed() { Prefs().SetInt(keys::TotalEarning, 5); }\n' >"$tree/tests/meta/shop_test.cpp"
found="$(offenders "$tree")"
if [ "$found" != "./meta/shop.cpp:1:void Pay() { Prefs().SetInt(keys::TotalEarning, 5); }" ]; then
    echo "FAIL: on a tiny tree the search found \"$found\" instead of meta/shop.cpp alone"
    failed=1
fi

[ $failed -eq 0 ] && echo "one coin writer: only the wallet names the balance"
exit $failed
