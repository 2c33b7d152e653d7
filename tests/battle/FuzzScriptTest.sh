#!/usr/bin/env bash
# scripts/fuzz.sh with stand-in fuzz targets: one that "finds" a crash must fail the run, leave its input in
# the findings folder and have it named in the output; targets that find nothing pass.
set -uo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/fuzz"
# A stand-in fuzzer: writes a crash input under -artifact_prefix and fails, as libFuzzer does.
cat >"$tmp/fuzz/battle_service_fuzz" <<'SH'
#!/usr/bin/env bash
for a in "$@"; do case $a in -artifact_prefix=*) prefix=${a#-artifact_prefix=} ;; esac; done
for i in $(seq 1 40); do echo "#$i NEW cov: 900 ft: 1000"; done
printf 'boom' >"${prefix}crash-0123abcd"
echo "==1==ERROR: AddressSanitizer: heap-use-after-free"
exit 77
SH
for t in battle_client_fuzz net_text_fuzz; do
  printf '#!/usr/bin/env bash\necho "#1 DONE cov: 10"\nexit 0\n' >"$tmp/fuzz/$t"
done
chmod +x "$tmp/fuzz/"*
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }

out=$(cd "$source_dir" && FUZZ_SKIP_BUILD=1 FUZZ_BUILD_DIR="$tmp" FUZZ_SECONDS=1 scripts/fuzz.sh 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a finding must fail the run"
[ "$(cat "$tmp/findings/battle_service_fuzz/crash-0123abcd" 2>/dev/null)" = boom ] || fail "the crash input was not kept"
echo "$out" | grep -q "findings/battle_service_fuzz/crash-0123abcd" || fail "the crash input is not named"
echo "$out" | grep -q "fuzzing the battle client's message reading" || fail "a finding must not stop the other target"

printf '#!/usr/bin/env bash\necho "#1 DONE cov: 10"\nexit 0\n' >"$tmp/fuzz/battle_service_fuzz"
rm -rf "$tmp/findings"
out=$(cd "$source_dir" && FUZZ_SKIP_BUILD=1 FUZZ_BUILD_DIR="$tmp" FUZZ_SECONDS=1 scripts/fuzz.sh 2>&1) || fail "a clean run must pass"
echo "$out" | grep -q "fuzzing: no findings" || fail "a clean run must say so"
echo "fuzz script: findings kept and named"
