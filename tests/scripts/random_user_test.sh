#!/usr/bin/env bash
# scripts/random-user against the test programs of the build folder given: it lists the windows by
# their names, runs a window's test and says so, refuses a name that is no window; and against
# imitations of the test programs: a round whose test does not run fails, the order of the windows
# changes from run to run, mixes both programs and comes back with the run's seed, and the run
# says so at once, before its first round ends.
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
grep -qE '^passed  velmora util seed [0-9]+ \((wire pace|at once), [1-9][0-9]* actions, [0-9]+ sent by the synthesizer \([0-9]+ under a modal window or menu\), [0-9]+ checks of what the windows show, [0-9]+ transfers started, [0-9]+ overlaps, [1-9][0-9]* checks against the synthesizer, [0-9]+ of them while a transfer ran\)$' <<<"$ran" ||
  fail "a short run does not report its round:"$'\n'"$ran"
grep -qE '^[1-9][0-9]* round\(s\) in 1 window\(s\): [1-9][0-9]* passed, 0 failed$' <<<"$ran" ||
  fail "a short run does not sum up its rounds:"$'\n'"$ran"

refused=$(random_user -t 1 velmora/nosuchwindow 2>&1)
status=$?
((status == 2)) && grep -q "no such window" <<<"$refused" ||
  fail "a name that is no window is not refused (status $status):"$'\n'"$refused"

# Imitations of the test programs: they list six windows of each program as gtest does; a test
# run passes once the file "release" is there (at most 20 seconds later), or runs no test, as gtest
# does with a filter that matches nothing, while the file "none" is there. A passing run prints the
# closing lines a real round of its program prints today (its line, what its check compared against
# the synthesizer and each rule of the check), every count made another (1, 2, 3, ... in the order
# they come, the round's line first): the sums below show each count summed by its own words, a
# count the rounds gained anywhere among the others included. While the file "old" is there, the
# round's line lacks its count of overlaps; while "slow-velmora" is there, a round of Velmora's takes
# a second and one of Halvane's none. Each round notes in "shares" how many seconds it was given to
# act (RANDOM_USER_DEADLINE, less the time it starts at).
imitations=$(mktemp -d)
trap 'rm -rf "$imitations"' EXIT
for program_window in velmora/util halvane/Prg; do
  program=${program_window%/*}
  closing=$(RANDOM_USER_SEED=2 RANDOM_USER_ACTIONS=3 "$build_dir/${program}_tests" \
              --gtest_filter="Walked/*RandomUser.RandomActionsLeaveTheProgramWhole/${program_window#*/}" 2>&1)
  { grep -E '^random user in [^:]*: [0-9]+ actions taken' <<<"$closing"
    grep -E '^(random user in [^:]*: against the |  left out [0-9]+: )' <<<"$closing"; } |
    sed 's/; wire pace, /; at once, /' |
    awk '/^  left out / { sub(/[0-9]+/, ++count); print; next }
         { n = split($0, word, " "); line = ""
           for (i = 1; i <= n; ++i) { if (word[i] ~ /^[(]?[0-9]+[),;:]?$/) sub(/[0-9]+/, ++count, word[i])
                                      line = line (i > 1 ? " " : "") word[i] }
           print line }' >"$imitations/$program.closing"
  grep -q ' against the ' "$imitations/$program.closing" && grep -q '^  left out ' "$imitations/$program.closing" ||
    fail "a round of $program does not close with what it compared against the synthesizer:"$'\n'"$closing"
done
for program in velmora halvane; do
  suite=${program^}RandomUser
  cat >"$imitations/${program}_tests" <<IMITATION
#!/usr/bin/env bash
if [[ \$* == *--gtest_list_tests* ]]; then
  echo 'Walked/$suite.'
  for window in util f1 Prg AMAIN tune Lib_1; do
    echo "  RandomActionsLeaveTheProgramWhole/\$window  # GetParam() = \\"\$window\\""
  done
  exit 0
fi
if [[ -e $imitations/none ]]; then
  printf '%s\n' '[==========] 0 tests from 0 test suites ran. (0 ms total)' '[  PASSED  ] 0 tests.'
  exit 0
fi
for ((wait = 0; wait < 200; ++wait)); do [[ -e $imitations/release ]] && break; sleep 0.1; done
echo \$((RANDOM_USER_DEADLINE - \$(date +%s))) >>$imitations/shares
[[ $program == velmora && -e $imitations/slow-velmora ]] && sleep 1
if [[ -e $imitations/old ]]; then
  sed 's/, [0-9]* overlaps//' "$imitations/$program.closing"
else
  cat "$imitations/$program.closing"
fi
echo '[  PASSED  ] 1 test.'
IMITATION
  chmod +x "$imitations/${program}_tests"
done
imitated() { RANDOM_USER_BUILD_DIR=$imitations "$root/scripts/random-user" -n "$@"; }

touch "$imitations/none"
nothing=$(imitated -t 2 -j 1 halvane/util 2>&1)
status=$?
((status != 0)) || fail "a round that ran no test passes:"$'\n'"$nothing"
grep -qE '^FAILED  halvane util seed [0-9]+: ran 0 test\(s\)' <<<"$nothing" ||
  fail "a round that ran no test is not reported as failed:"$'\n'"$nothing"
rm "$imitations/none"

# The order of a run without time for a round: the windows it did not reach, in its order, after
# its seed. Two runs take two orders; the seed of one gives its order back.
order() { imitated -t 0 2>&1 | sed -n 's/^random user: run seed \([0-9]*\),.*/\1/p; s/^not reached: 12 of 12 window(s): //p'; }
one=$(order)
other=$(order)
read -r -d '' one_seed one_order <<<"$one"
[[ $(wc -w <<<"$one_order") == 12 ]] || fail "a run does not name the 12 windows it did not reach: $one"
[[ $one_order != "$(sed 1d <<<"$other")" ]] || fail "two runs take the same order:"$'\n'"$one"$'\n'"$other"
again=$(RANDOM_USER_RUN_SEED=$one_seed order)
[[ $again == "$one" ]] || fail "the run seed $one_seed gives another order again:"$'\n'"$one"$'\n'"$again"
read -r -a windows <<<"$one_order"
for ((i = 0; i + 1 < ${#windows[@]}; i += 2)); do
  [[ ${windows[i]%%/*} != "${windows[i + 1]%%/*}" ]] ||
    fail "both programs are not spread over the order: $one_order"
done

# The run says that it runs at once: the run seed, and each round as it starts, while the round
# is still running; the same seed gives the same rounds.
output=$imitations/output
: >"$output"
imitated -s 7 -t 3 -j 2 >"$output" 2>&1 &
run=$!
for ((wait = 0; wait < 100 && $(grep -c '^start ' "$output") < 2; ++wait)); do sleep 0.1; done
head -1 "$output" | grep -qE '^random user: run seed 7, 3 s, 2 job\(s\); repeat it: scripts/random-user -s 7 -t 3 -j 2$' ||
  fail "the run does not start with its seed:"$'\n'"$(cat "$output")"
[[ $(grep -c '^start   ' "$output") == 2 && $(grep -c '^passed ' "$output") == 0 ]] ||
  fail "the rounds do not say that they start before they end:"$'\n'"$(cat "$output")"
started=$(grep '^start' "$output" | sort)
touch "$imitations/release"
wait "$run" || fail "the run with the seed 7 failed:"$'\n'"$(cat "$output")"
grep -qE '^passed  (velmora|halvane) [A-Za-z0-9_]+ seed [0-9]+ \(at once, 1 actions, 2 sent by the synthesizer \(3 under a modal window or menu\), 4 checks of what the windows show, 5 transfers started, 6 overlaps, 7 checks against the synthesizer, 8 of them while a transfer ran\)$' "$output" ||
  fail "a round does not report its counts:"$'\n'"$(cat "$output")"
rounds=$(grep -c '^passed  ' "$output")
grep -qx "the passed rounds together: $rounds actions, $((2 * rounds)) sent by the synthesizer ($((3 * rounds)) under a modal window or menu), $((4 * rounds)) checks of what the windows show" "$output" ||
  fail "the run does not sum up its rounds' counts:"$'\n'"$(cat "$output")"
grep -qx "at once: $rounds round(s), 0 failed; the passed ones: $((5 * rounds)) transfers started, $((6 * rounds)) overlaps, $((7 * rounds)) checks against the synthesizer, $((8 * rounds)) of them while a transfer ran" "$output" &&
  grep -qx "wire pace: 0 round(s), 0 failed; the passed ones: 0 transfers started, 0 overlaps, 0 checks against the synthesizer, 0 of them while a transfer ran" "$output" ||
  fail "the run does not sum up its rounds by pace:"$'\n'"$(cat "$output")"
# Each program's comparisons and rules: every count of its rounds' lines times its rounds.
for program in velmora halvane; do
  rounds=$(grep -c "^passed  $program " "$output")
  ((rounds > 0)) || { fail "the run with the seed 7 took no round of $program:"$'\n'"$(cat "$output")"; continue; }
  expected=$(awk -v rounds="$rounds" '
    function times(text,   n, word, i, line) {
      n = split(text, word, " "); line = ""
      for (i = 1; i <= n; ++i) { if (word[i] ~ /^[(]?[0-9]+[),;:]?$/) { match(word[i], /[0-9]+/)
                                   word[i] = substr(word[i], 1, RSTART - 1) substr(word[i], RSTART, RLENGTH) * rounds \
                                             substr(word[i], RSTART + RLENGTH) }
                                 line = line (i > 1 ? " " : "") word[i] }
      return line }
    sub(/^random user in [^:]*: against the /, "") { against = $0; sub(/: .*/, "", against); sub(/^[^:]*: /, "")
                                                     print "against the " against " in " rounds " round(s): " times($0) }
    /^  left out / { count = $3; sub(/:$/, "", count); sub(/^  left out [0-9]+/, "  left out " count * rounds); print }' \
    "$imitations/$program.closing")
  while IFS= read -r line; do
    grep -qxF -- "$line" "$output" || fail "the run does not sum up $program's $rounds round(s) as: $line"$'\n'"$(cat "$output")"
  done <<<"$expected"
done
rm "$imitations/release"
: >"$output"
imitated -s 7 -t 3 -j 2 >"$output" 2>&1 &
run=$!
for ((wait = 0; wait < 100 && $(grep -c '^start ' "$output") < 2; ++wait)); do sleep 0.1; done
[[ $(grep '^start' "$output" | sort) == "$started" ]] ||
  fail "the run seed 7 gives other rounds again: $started, then:"$'\n'"$(cat "$output")"
touch "$imitations/release"
wait "$run"

# Two jobs, one program's rounds long and the other's short (the order takes the two programs in
# turn): every window has its first round before any window has its second. A round acts for its
# share of the run at the most: 6 s for 2 jobs over 12 windows, less a third, is under a second, and
# a round gets one.
touch "$imitations/slow-velmora"
: >"$imitations/shares"
imitated -s 7 -t 6 -j 2 >"$output" 2>&1
rm "$imitations/slow-velmora"
sort -nu "$imitations/shares" | tail -1 | grep -qx '[01]' ||
  fail "a round is given more than its share of the run: $(sort -nu "$imitations/shares" | tr '\n' ' ')"
awk '/^start / { window = $2 "/" $3
                 if (window in seen && reached < 12) { print "second round of " window " after " reached; exit 1 }
                 if (!(window in seen)) ++reached
                 seen[window] = 1 }
     END { if (reached < 12) { print "only " reached " windows reached"; exit 1 } }' "$output" ||
  fail "the jobs do not take each window once before any a second time:"$'\n'"$(cat "$output")"

# A round line that lacks a count's words: the run says which, and fails. Five seconds: on a machine
# busy with the sanitized tests the first round may start a second late, and none starts after the
# time is up.
touch "$imitations/old"
old=$(imitated -t 5 -j 1 velmora/util 2>&1)
status=$?
((status != 0)) && grep -qE '^the sums leave out velmora/util seed [0-9]+: no count of "overlaps" in its line: ' <<<"$old" ||
  fail "a round line without its count of overlaps is summed (status $status):"$'\n'"$old"
rm "$imitations/old"

((failures == 0)) && echo "scripts/random-user: all checks passed"
((failures == 0))
