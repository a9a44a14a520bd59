#!/usr/bin/env bash
# Interns the window-manager atoms that JUCE expects on a bare X server, then runs the given command.
set -eu
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE _NET_WM_WINDOW_TYPE \
            _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO \
            _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS \
            _NET_FRAME_EXTENTS _NET_WORKAREA; do
    xprop -root -f JUCE_TMP_ATOM 32a -set JUCE_TMP_ATOM "$atom"
done
xprop -root -remove JUCE_TMP_ATOM
exec "$@"
