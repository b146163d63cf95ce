#!/bin/bash
# with-private-mounts.sh COMMAND [ARG...]
#
# Runs COMMAND in a mount namespace of its own, so that what it mounts (a small tmpfs standing
# for a full disk) is seen by it and its children only, and goes away with it however it ends:
# a test that crashes leaves no mount behind. Mounting needs root, as the tests run under CI.
#
# COMMAND sees NUMBROOK_TEST_PRIVATE_MOUNTS=1 when it runs in such a namespace. When none can
# be made (not root, or a container that forbids it), COMMAND runs as it is with
# NUMBROOK_TEST_MOUNTS_UNAVAILABLE saying why, so that the tests needing a mount skip with that
# reason outside CI and fail under it.
#
# Returns COMMAND's exit code.

set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

unset NUMBROOK_TEST_PRIVATE_MOUNTS NUMBROOK_TEST_MOUNTS_UNAVAILABLE
if ! command -v unshare >/dev/null 2>&1; then
    export NUMBROOK_TEST_MOUNTS_UNAVAILABLE="unshare (util-linux) is not installed"
elif [ "$(id -u)" -ne 0 ]; then
    export NUMBROOK_TEST_MOUNTS_UNAVAILABLE="mounting a small disk needs root"
elif ! why=$(unshare --mount --propagation private true 2>&1); then
    export NUMBROOK_TEST_MOUNTS_UNAVAILABLE="no mount namespace of its own: $why"
else
    export NUMBROOK_TEST_PRIVATE_MOUNTS=1
    exec unshare --mount --propagation private -- "$@"
fi
echo "with-private-mounts: $NUMBROOK_TEST_MOUNTS_UNAVAILABLE" >&2
exec "$@"
