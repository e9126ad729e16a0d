// Runs a fuzz target's entry point once on every file below the folders (or files) given, without
// libFuzzer, so that the seeds and every input that once broke a target stay tried by each test
// run. A crash, a sanitizer report or an abort ends the program with the file's name printed last.
// The targets that write the application's files get a home and a temporary folder of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace seed_runner
{
namespace fs = std::filesystem;

fs::path& scratch()
{
    static fs::path folder;
    return folder;
}

void removeScratch()
{
    std::error_code ignored;
    if (! scratch().empty())
        fs::remove_all (scratch(), ignored);
}

bool makeScratch()
{
    std::error_code error;
    auto pattern = (fs::temp_directory_path (error) / "ravix-seeds-XXXXXX").string();
    if (error || mkdtemp (pattern.data()) == nullptr)
        return false;
    scratch() = pattern;
    return fs::create_directory (scratch() / "home", error) && fs::create_directory (scratch() / "temp", error);
}

std::vector<fs::path> seedFiles (int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path given (argv[i]);
        if (fs::is_regular_file (given))
        {
            files.push_back (given);
            continue;
        }
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator (given, error))
            if (entry.is_regular_file())
                found.push_back (entry.path());
        if (error || found.empty())
        {
            std::fprintf (stderr, "seed runner: %s holds no seed file\n", argv[i]);
            std::exit (2);
        }
        std::sort (found.begin(), found.end());
        files.insert (files.end(), found.begin(), found.end());
    }
    return files;
}
} // namespace seed_runner

int main (int argc, char** argv)
{
    namespace sr = seed_runner;
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <seed folder or file>...\n", argv[0]);
        return 2;
    }
    const auto files = sr::seedFiles (argc, argv);
    if (! sr::makeScratch())
    {
        std::fprintf (stderr, "seed runner: no scratch folder\n");
        return 2;
    }
    // Registered before the target's own statics are made, so it runs after they are gone.
    std::atexit (sr::removeScratch);
    setenv ("HOME", (sr::scratch() / "home").c_str(), 1);
    setenv ("TMPDIR", (sr::scratch() / "temp").c_str(), 1);

    for (const auto& file : files)
    {
        std::printf ("seed: %s\n", file.c_str());
        std::fflush (stdout);
        std::ifstream in (file, std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        if (! in.eof() && in.fail())
        {
            std::fprintf (stderr, "seed runner: cannot read %s\n", file.c_str());
            return 2;
        }
        LLVMFuzzerTestOneInput (reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size());
    }
    std::printf ("%zu seed files ran\n", files.size());
    return 0;
}
