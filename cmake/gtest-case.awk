# Reports one case of a GoogleTest program from the log of the program's run (cmake/Testing.cmake,
# native build), so that CTest shows each case as passed, failed or skipped while the program
# itself runs once (cmake/gtest-run.sh): a process per case would start the framework, its fonts
# and images again for every case.
#   awk -f gtest-case.awk <log> <program> --gtest_filter=<case> [...]   prints the case's part of the log
#   awk -f gtest-case.awk <log> <program> --gtest_list_tests            lists the cases (test discovery)
BEGIN {
    log_file = ARGV[1]
    program = ARGV[2]
    for (i = 3; i < ARGC; ++i) {
        if (ARGV[i] == "--gtest_list_tests")
            exit system("'" program "' --gtest_list_tests")
        if (index(ARGV[i], "--gtest_filter=") == 1)
            name = substr(ARGV[i], 16)
    }
    if (name == "") {
        print "usage: awk -f gtest-case.awk <log> <program> --gtest_list_tests|--gtest_filter=<case>"
        exit 2
    }
    if ((getline line < log_file) < 0) {
        print "gtest-case: no log of the program's run (" log_file "): its test failed or did not run"
        exit 1
    }
    close(log_file)
    ARGC = 2
    reading = 1
}
$0 == "[ RUN      ] " name { inside = 1 }
!inside { next }
{ print }
/^\[ +(OK|FAILED|SKIPPED) +\] / {
    rest = substr($0, 14)
    after = substr(rest, length(name) + 1, 1)
    if (index(rest, name) == 1 && (after == "" || after == " " || after == ",")) {
        result = ($0 ~ /^\[  FAILED  \]/) ? 1 : 0
        found = 1
        exit
    }
}
END {
    if (!reading)
        exit
    if (!found) {
        print inside ? "gtest-case: " name " did not finish" : "gtest-case: the program's run did not report " name
        exit 1
    }
    exit result
}
