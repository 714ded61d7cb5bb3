#!/usr/bin/python3
"""A batch renaming done only through the desktop's assistive technology bus, as a screen reader
user's tools do it: the program is found as a frame titled by the main window, the common name is
typed into its box, files are chosen through the file list's rows, the button is pressed and the
confirmation answered, all through the bus; then the files on disk are checked, and the About
window opened.

Arguments: the program to start. Runs where with_screen_reader.sh has started the bus."""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi


def wait_for(what, find, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes under the search while a window comes up
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"not found through the bus: {what}")


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name):
    for child in descendants(node):
        if child.getRole() == role and child.name == name:
            return child
    return None


def press(control):
    action = control.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def main():
    program = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp()
    for name in ["a.txt", "b.txt", "c.txt"]:
        with open(os.path.join(folder, name), "w") as file:
            file.write(name)
    app = subprocess.Popen([program], cwd=folder)
    starts = 1
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def main_frame():
            nonlocal app, starts
            # On a busy machine the program now and then cannot reach the new X server at its
            # first try; it is started again, as a person would.
            if app.poll() is not None and starts < 3:
                app = subprocess.Popen([program], cwd=folder)
                starts += 1
            for application in desktop:
                if application is None:
                    continue
                for window in application:
                    if window is not None and window.getRole() == pyatspi.ROLE_FRAME and window.name == "Quillmark 2000":
                        return window
            return None

        frame = wait_for('a frame named "Quillmark 2000"', main_frame)
        application = frame.getApplication()

        # The labels A and B are tied to their boxes.
        for label, box in [("A", "Character A"), ("B", "Character B")]:
            found = wait_for(f"the label {label}", lambda: find(frame, pyatspi.ROLE_LABEL, label))
            targets = [relation.getTarget(0).name for relation in found.getRelationSet()
                       if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
            if targets != [box]:
                sys.exit(f"the label {label} labels {targets}, not {box}")

        files = wait_for("the file list", lambda: find(frame, pyatspi.ROLE_LIST, "Files")
                         or find(frame, pyatspi.ROLE_TABLE, "Files"))
        table = files.queryTable()
        wait_for("three rows", lambda: table.nRows == 3)
        for row in (0, 2):
            table.addRowSelection(row)
        wait_for("rows 1 and 3 selected", lambda: table.isRowSelected(0) and table.isRowSelected(2)
                 and not table.isRowSelected(1))

        name_box = wait_for("the common name box", lambda: find(frame, pyatspi.ROLE_TEXT, "Common Name"))
        name_box.queryEditableText().setTextContents("Holiday")
        wait_for("the typed name", lambda: name_box.queryText().getText(0, -1) == "Holiday")

        press(wait_for("the Batch Rename button", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "Batch Rename")))

        def confirmation():
            for window in application:
                if window is None or window == frame:
                    continue
                ok = find(window, pyatspi.ROLE_PUSH_BUTTON, "OK")
                if ok is not None:
                    return ok
            return None

        press(wait_for("the confirmation's OK button", confirmation))

        expected = ["Holiday1.txt", "Holiday2.txt", "b.txt"]
        wait_for(f"the files {expected} on disk", lambda: sorted(os.listdir(folder)) == expected)
        for new, old in [("Holiday1.txt", "a.txt"), ("Holiday2.txt", "c.txt")]:
            with open(os.path.join(folder, new)) as file:
                if file.read() != old:
                    sys.exit(f"{new} is not the file {old}")

        # The About window is a frame of its own, named by its title.
        press(wait_for("the About label", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, "About")))
        wait_for('a frame named "About Quillmark 2000"',
                 lambda: any(window is not None and window.getRole() == pyatspi.ROLE_FRAME
                             and window.name == "About Quillmark 2000" for window in application))
    finally:
        app.kill()
        app.wait()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    main()
