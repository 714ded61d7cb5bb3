#!/usr/bin/env bash
# Runs the rename, copy, kill and second-instance rows on a real network share: an SSH server of
# its own on 127.0.0.1 (a host key and a client key made here, a port of its own) and an sshfs mount
# of a temporary folder with default options, which gives each name of a file its own number, knows
# neither a no-replace rename nor anonymous files, and shows times in whole seconds.
# Usage: on_sshfs.sh PLATFORM_TESTS RELIABILITY_TESTS. Exits 77 (skipped) where it cannot mount.
set -uo pipefail
platform_tests=$1
reliability_tests=$2

skip() {
  echo "skipped: $*"
  exit 77
}
[ -r /dev/fuse ] && [ -w /dev/fuse ] || skip "/dev/fuse is not usable here"
sshd=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$sshd" ] || skip "no sshd (openssh-server; scripts/setup installs it)"
command -v sshfs >/dev/null || skip "no sshfs (scripts/setup installs it)"
fusermount=$(command -v fusermount3 || command -v fusermount) || skip "no fusermount"

work=$(mktemp -d)
sshd_pid=""
cleanup() {
  "$fusermount" -u "$work/mount" 2>/dev/null || umount -l "$work/mount" 2>/dev/null || true
  if [ -n "$sshd_pid" ]; then kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/share" "$work/mount"
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key" || skip "cannot make a host key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key" || skip "cannot make a client key"
cp "$work/client_key.pub" "$work/authorized_keys"
chmod 600 "$work/authorized_keys"
# The server's privilege separation needs its empty folder; only root can make it.
[ -d /run/sshd ] || mkdir -p /run/sshd 2>/dev/null || skip "no /run/sshd for the SSH server"

mounted=false
for attempt in 1 2 3 4 5; do
  port=$((20000 + (RANDOM % 30000)))
  cat >"$work/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile none
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
EOF
  "$sshd" -D -e -f "$work/sshd_config" 2>>"$work/sshd.log" &
  sshd_pid=$!
  # The server is ready when a mount succeeds; a port taken by another program ends the server.
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$sshd_pid" 2>/dev/null || break
    if sshfs -p "$port" -o "IdentityFile=$work/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,ConnectTimeout=5" \
      "$(id -un)@127.0.0.1:$work/share" "$work/mount" 2>>"$work/sshfs.log"; then
      mounted=true
      break 2
    fi
    sleep 0.2
  done
  kill "$sshd_pid" 2>/dev/null
  wait "$sshd_pid" 2>/dev/null
  sshd_pid=""
done
if ! $mounted; then
  cat "$work/sshd.log" "$work/sshfs.log" 2>/dev/null | tail -5
  skip "cannot mount the share over SSH here"
fi
grep -q " $work/mount fuse.sshfs " /proc/mounts || skip "the share is not an sshfs mount"

# The rows that hold on any file system; those that rely on a local one (sockets and fifos in the
# folder, anonymous files, a no-replace rename's one call, permission bits and times to the
# nanosecond) stay on the local runs.
status=0
TMPDIR="$work/mount" "$platform_tests" --gtest_brief=1 \
  --gtest_filter='EachMethod/RenameTest.RefusesATakenNameAndTakesAFreedOne/*:EachMethod/RenameTest.ReplacesNothingAndMovesNothingOutOfTheFolder/*:EachMethod/CopyTest.RemovesItsPartialTargetWhenAWriteFailsHalfWay/*:SafeCopyFile.TakesNoNameThatAnotherProgramTookWhileItWrote:FileSteps.*' ||
  status=1
TMPDIR="$work/mount" "$reliability_tests" --gtest_brief=1 \
  --gtest_filter='RenameAndCopy/StepFaults.*:AtEachStep/KilledCommands.*:KilledCommands.*:Listings.*:CopiesWithoutANoReplaceMove.*:DurableCopies.*:FileSteps.*-*OldNameSavedAfterTheCheck_Rename' ||
  status=1
exit $status
