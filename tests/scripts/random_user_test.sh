#!/usr/bin/env bash
# scripts/random-user against the test programs of the build folder given: it lists the windows by
# their names, runs a window's test and says so, refuses a name that is no window; and against
# imitations of the test programs, a round whose test does not run fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
random_user() { RANDOM_USER_BUILD_DIR=$build_dir "$root/scripts/random-user" -n "$@"; }

listed=$(random_user -l 2>/dev/null) || fail "-l ended with status $?"
for window in velmora/util velmora/f1 halvane/Prg halvane/AMAIN; do
  grep -qx "$window" <<<"$listed" || fail "-l does not list $window:"$'\n'"$listed"
done
odd=$(grep -vE '^(velmora|halvane)/[A-Za-z0-9_]+$' <<<"$listed")
[[ -z $odd ]] || fail "-l lists what is no window: $odd"
twice=$(sort <<<"$listed" | uniq -d)
[[ -z $twice ]] || fail "-l lists twice: $twice"

# A short run: a few actions, or fewer when the time is up first.
ran=$(RANDOM_USER_ACTIONS=5 random_user -t 2 -j 1 velmora/util 2>&1)
status=$?
((status == 0)) || fail "a short run in velmora/util ended with status $status:"$'\n'"$ran"
grep -qE '^passed  velmora util seed [0-9]+ \([1-9][0-9]* actions?\)$' <<<"$ran" ||
  fail "a short run does not report its round:"$'\n'"$ran"
grep -qE '^[1-9][0-9]* round\(s\) in 1 window\(s\): [1-9][0-9]* passed, 0 failed$' <<<"$ran" ||
  fail "a short run does not sum up its rounds:"$'\n'"$ran"

refused=$(random_user -t 1 velmora/nosuchwindow 2>&1)
status=$?
((status == 2)) && grep -q "no such window" <<<"$refused" ||
  fail "a name that is no window is not refused (status $status):"$'\n'"$refused"

# Imitations of the test programs: they list one window of each program as gtest does, and run no
# test for any filter, as gtest does with one that matches nothing.
imitations=$(mktemp -d)
trap 'rm -rf "$imitations"' EXIT
for program in velmora halvane; do
  suite=${program^}RandomUser
  cat >"$imitations/${program}_tests" <<IMITATION
#!/usr/bin/env bash
if [[ \$* == *--gtest_list_tests* ]]; then
  printf '%s\n' 'Walked/$suite.' '  RandomActionsLeaveTheProgramWhole/util  # GetParam() = "util"'
  exit 0
fi
printf '%s\n' '[==========] 0 tests from 0 test suites ran. (0 ms total)' '[  PASSED  ] 0 tests.'
IMITATION
  chmod +x "$imitations/${program}_tests"
done
nothing=$(RANDOM_USER_BUILD_DIR=$imitations "$root/scripts/random-user" -n -t 2 -j 1 halvane/util 2>&1)
status=$?
((status != 0)) || fail "a round that ran no test passes:"$'\n'"$nothing"
grep -qE '^FAILED  halvane util seed [0-9]+: ran 0 test\(s\)' <<<"$nothing" ||
  fail "a round that ran no test is not reported as failed:"$'\n'"$nothing"

((failures == 0)) && echo "scripts/random-user: all checks passed"
((failures == 0))
