#!/bin/sh
# complessi.exe at a console, as a user meets it: under Wine in a tmux pane.
#
#   tests/windows/console_test.sh complessi.exe console_mode_probe.exe
#
# Wine draws what a console program writes onto the pane itself, so the
# checks look at what the screen shows (tmux capture-pane), never at bytes:
# the menu on an erased screen, a quotient, the pause waiting without echo
# until one key, keys typed after that key kept for the menu, E ending the
# program with status 0; a script pasted at the menu run line by line, each
# pause waiting for a key pressed after it; Ctrl-C at a pause ending the
# program too; and after each session, the console's input mode and the
# terminal's settings as they were before.
# The program runs under console_mode_probe.exe, which starts it on its
# console as a command interpreter would and looks at the console after it.
# Needs wine and tmux; Wine's prefix is whatever WINEPREFIX says (see
# tests/windows/with-wine).
set -eu

exe=$(realpath "$1")
probe=$(realpath "$2")
work=$(mktemp -d)
session=0
server="complessi-console-$$-$session"

pane() { tmux -L "$server" "$@"; }
cleanup() {
    pane kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $1"
    echo "---- screen"
    screen
    echo "----"
    exit 1
}

screen() { pane capture-pane -p; }

# Waits until the screen shows the text; Wine and a busy machine can be slow.
wait_for() {
    tries=0
    until screen | grep -qF -- "$1"; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "the screen never showed: $1"
        sleep 0.2
    done
}

shows() { screen | grep -qF -- "$1"; }

# A session in a new pane: the terminal's settings saved before and after.
start() {
    pane kill-server 2>/dev/null || true
    session=$((session + 1))
    server="complessi-console-$$-$session"
    pane -f /dev/null new-session -d -x 100 -y 40 \
        "stty -g >'$work/before'; echo 'written before the program'; wine '$probe' '$exe';
         stty -g >'$work/after'; echo 'session over'; sleep 600"
}

# The end of a session: the program ended as `how` says, and left the
# console and the terminal as they were.
ended() {
    wait_for "session over"
    shows "program status $1, console input mode as before" ||
        fail "the program did not end with status $1 and the console as before"
    cmp -s "$work/before" "$work/after" ||
        fail "the terminal settings changed: $(cat "$work/before") -> $(cat "$work/after")"
}

start

wait_for "Digita la lettera corrispondente alla scelta e premi invio..."
shows "Menu' principale" || fail "no menu"
! shows "written before the program" || fail "the screen was not erased for the menu"

pane send-keys q Enter "1 2 3 4" Enter
wait_for "Premi un tasto per continuare . . ."
shows "Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i" || fail "no quotient"
! shows "Menu' principale" || fail "the screen was not erased for the operation"

# The pause waits for a key, however long.
sleep 2
! shows "Menu' principale" || fail "the pause did not wait"

# One key ends the pause; what was typed after it answers the menu.
pane send-keys x s Enter
wait_for "Somma tra numeri complessi"
pane send-keys "1 2 3 4" Enter
wait_for "La somma tra Z1 e Z2 e' = 4 +6i"
pane send-keys x
wait_for "Menu' principale"

pane send-keys e Enter
wait_for "Grazie per aver usato la calcolatrice dei numeri complessi."
sleep 1
! shows "program status" || fail "the exit screen did not wait for a key"
pane send-keys k
wait_for "program status"
screen | grep -q "Premi un tasto per continuare \. \. \. *$" || fail "the key at the pause was echoed"
ended 0

# A script pasted at the menu is input for the dialogue, as if typed ahead:
# each pause leaves the lines still waiting and waits for a key pressed
# after it. What comes with that key (a paste whose first character ends the
# pause) queues up behind them.
start
wait_for "Digita la lettera corrispondente alla scelta e premi invio..."
printf 's 1 2 3 4\np 1 2 3 4\nq 1 2 3 4\n' | pane load-buffer -
pane paste-buffer
wait_for "La somma tra Z1 e Z2 e' = 4 +6i"
sleep 2
! shows "Prodotto tra numeri complessi" || fail "the pasted lines ended the pause"
pane send-keys x
wait_for "Il prodotto tra Z1 e Z2 e' = -5 +10i"
sleep 2
! shows "Quoziente tra numeri complessi" || fail "the pasted lines ended the pause"
printf 'xm 1 2 3 4\n' | pane load-buffer -
pane paste-buffer
wait_for "Il quoziente tra Z1 e Z2 e' = 0.44 +0.08i"
sleep 2
! shows "Sottrazione tra numeri complessi" || fail "the pasted line ended the pause"
pane send-keys x
wait_for "La sottrazione tra Z1 e Z2 e' = -2 -2i"
sleep 2
! shows "Menu' principale" || fail "the pause after the paste did not wait"
pane send-keys x
wait_for "Menu' principale"
pane send-keys e Enter
wait_for "Grazie per aver usato la calcolatrice dei numeri complessi."
pane send-keys k
ended 0

# Ctrl-C at a pause ends the program as it ends it anywhere else (Wine's
# status for it is 0), the console given back first.
start
wait_for "Digita la lettera corrispondente alla scelta e premi invio..."
pane send-keys s Enter "1 2 3 4" Enter
wait_for "Premi un tasto per continuare . . ."
pane send-keys C-c
ended 0
echo "console sessions as expected"
