# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up with bad input: an unknown option, no Data/ anywhere, a Data/ the player may not
read. Each gives a clear message on standard error and a non-zero exit before any window
opens; none crashes."""

import ctypes
import os
import shutil
import stat
import subprocess
import sys
import tempfile

PR_CAPBSET_DROP = 24
CAP_DAC_OVERRIDE = 1
CAP_DAC_READ_SEARCH = 2


def without_permission_override():
    """Root reads any folder, so for root the program runs without the two capabilities that
    pass over file permissions. Another user would not do: it may not reach the program or the
    scratch folder at all (a checkout in /root, a private TMPDIR)."""
    if os.geteuid() != 0:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    for capability in (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH):
        if libc.prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "cannot drop capability %d" % capability)


def start(arguments, cwd, env, preexec=None):
    result = subprocess.run(arguments, cwd=cwd, env=env, capture_output=True, text=True,
                            timeout=60, preexec_fn=preexec)
    return result.returncode, result.stdout, result.stderr


def check(name, outcome, status, message):
    code, out, err = outcome
    assert code == status, f"{name}: exit status {code}, wanted {status}\n{out}{err}"
    assert message in err, f"{name}: no '{message}' in\n{err}"
    assert "Ready for OpenGL" not in out, f"{name}: a window was opened\n{out}"


def main(binary, build_dir):
    scratch = tempfile.mkdtemp(prefix="zumbrel-badstart-")
    try:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "xdg"))

        check("unknown option", start([binary, "--no-such-option"], build_dir, env), 2,
              "--no-such-option")

        # A copy of the program with nothing shipped beside it, started where there is no Data/.
        lonely = os.path.join(scratch, "bin")
        os.makedirs(lonely)
        program = os.path.join(lonely, "zumbrel")
        shutil.copy(binary, program)
        empty = os.path.join(scratch, "empty")
        os.makedirs(empty)
        check("missing Data/", start([program], empty, env), 1, "no game content")

        locked = os.path.join(scratch, "locked")
        os.makedirs(os.path.join(locked, "Data", "Mission"))
        os.chmod(os.path.join(locked, "Data"), 0)
        check("unreadable Data/", start([binary], locked, env, without_permission_override), 1,
              "cannot read " + os.path.join(locked, "Data"))
        os.chmod(os.path.join(locked, "Data"), stat.S_IRWXU)
        print("PASS")
        return 0
    except AssertionError as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
