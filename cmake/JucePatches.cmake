# Small mends to the framework's own sources, made at configure time on a copy of the module in
# the build folder; the module is then compiled from that copy. Each mend fails the configure
# when the framework's text no longer matches, so a newer framework is looked at, not patched blind.

# Copies the module whose main source is in ${sources_var} into the build folder and points
# ${sources_var} at the copy. The arguments after it are groups `FILE <file> <anchor>
# <replacement>...`: in each `file` of the module, each `anchor` (which must occur exactly once)
# is replaced by its `replacement`. One call a module, so that a copy never overwrites a mend.
function(ravix_mend_juce_module module sources_var)
  set(sources "${${sources_var}}")
  list(FILTER sources INCLUDE REGEX "${module}\\.cpp$")
  list(LENGTH sources count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${module}: expected one module source, found '${${sources_var}}'")
  endif()
  get_filename_component(original "${sources}" DIRECTORY)
  set(copy "${CMAKE_BINARY_DIR}/juce-patched/${module}")

  # ARGV<n>, not ARGN: the texts are code, and a list would split them at every semicolon.
  math(EXPR last "${ARGC} - 1")
  set(starts "")
  set(excluded "")
  foreach(i RANGE 2 ${last})
    if("${ARGV${i}}" STREQUAL "FILE")
      list(APPEND starts ${i})
      math(EXPR j "${i} + 1")
      get_filename_component(name "${ARGV${j}}" NAME)
      list(APPEND excluded PATTERN "${name}" EXCLUDE)
    endif()
  endforeach()
  # file(COPY) keeps the time stamps and skips what is already there: no rebuild per configure.
  file(COPY "${original}/" DESTINATION "${copy}" ${excluded})

  list(APPEND starts ${ARGC})
  list(LENGTH starts groups)
  math(EXPR groups "${groups} - 2")
  foreach(g RANGE 0 ${groups})
    list(GET starts ${g} at)
    math(EXPR next_index "${g} + 1")
    list(GET starts ${next_index} end)
    math(EXPR file_index "${at} + 1")
    set(file "${ARGV${file_index}}")
    file(READ "${original}/${file}" text)
    math(EXPR first_pair "${at} + 2")
    math(EXPR last_pair "${end} - 1")
    foreach(i RANGE ${first_pair} ${last_pair} 2)
      math(EXPR j "${i} + 1")
      set(anchor "${ARGV${i}}")
      set(replacement "${ARGV${j}}")
      string(FIND "${text}" "${anchor}" first)
      string(FIND "${text}" "${anchor}" final REVERSE)
      if(first EQUAL -1 OR NOT first EQUAL final)
        message(FATAL_ERROR "${original}/${file}: a mend no longer applies at '${anchor}'")
      endif()
      string(REPLACE "${anchor}" "${replacement}" text "${text}")
    endforeach()
    get_filename_component(name "${file}" NAME)
    file(WRITE "${CMAKE_BINARY_DIR}/juce-patched/${module}.${name}.new" "${text}")
    # Rewritten only when it changes, so that the module is not compiled again at every configure.
    configure_file("${CMAKE_BINARY_DIR}/juce-patched/${module}.${name}.new" "${copy}/${file}" COPYONLY)
  endforeach()

  set(result "${${sources_var}}")
  list(TRANSFORM result REPLACE "^${original}/" "${copy}/")
  set(${sources_var} "${result}" PARENT_SCOPE)
endfunction()

# A time-slice thread with no client waits without end (adding a client or stopping the thread
# wakes it) instead of waking twice a second to find that it still has none.
#
# The string pool (every Identifier made from text) compares the bytes of its UTF-8 strings
# instead of decoding them character by character: the order is the same, and a window of a few
# thousand components makes tens of thousands of these look-ups while it is built.
#
# POSIX: a child process is started with posix_spawn, which shares the parent's memory until the
# child runs its program, instead of fork, which copies the page tables of the whole parent and
# leaves every page of it to be faulted in again at its next write, on all its threads. The
# desktop starts one at every start (the dark-mode check). The child gets the same arguments,
# environment and output streams; a program that cannot be run now fails the start instead of
# giving a child that exits with 255 at once.
function(ravix_patch_juce_core sources_var)
  ravix_mend_juce_module(juce_core ${sources_var}
    FILE "native/juce_posix_SharedCode.h"
    "        if (pipe (pipeHandles) == 0)
        {
            auto result = fork();

            if (result < 0)
            {
                close (pipeHandles[0]);
                close (pipeHandles[1]);
            }
            else if (result == 0)
            {
                // we're the child process..
                close (pipeHandles[0]);   // close the read handle

                if ((streamFlags & wantStdOut) != 0)
                    dup2 (pipeHandles[1], STDOUT_FILENO); // turns the pipe into stdout
                else
                    dup2 (open (\"/dev/null\", O_WRONLY), STDOUT_FILENO);

                if ((streamFlags & wantStdErr) != 0)
                    dup2 (pipeHandles[1], STDERR_FILENO);
                else
                    dup2 (open (\"/dev/null\", O_WRONLY), STDERR_FILENO);

                close (pipeHandles[1]);

                Array<char*> argv;

                for (auto& arg : arguments)
                    if (arg.isNotEmpty())
                        argv.add (const_cast<char*> (arg.toRawUTF8()));

                argv.add (nullptr);

                execvp (exe.toRawUTF8(), argv.getRawDataPointer());
                _exit (-1);
            }
            else
            {
                // we're the parent process..
                childPID = result;
                pipeHandle = pipeHandles[0];
                close (pipeHandles[1]); // close the write handle
            }
        }"
    "        if (pipe (pipeHandles) == 0)
        {
            // Ravix: posix_spawn shares the parent's memory until the child runs its program.
            Array<char*> argv;

            for (auto& arg : arguments)
                if (arg.isNotEmpty())
                    argv.add (const_cast<char*> (arg.toRawUTF8()));

            argv.add (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addclose (&actions, pipeHandles[0]);

            if ((streamFlags & wantStdOut) != 0)
                posix_spawn_file_actions_adddup2 (&actions, pipeHandles[1], STDOUT_FILENO);
            else
                posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, \"/dev/null\", O_WRONLY, 0);

            if ((streamFlags & wantStdErr) != 0)
                posix_spawn_file_actions_adddup2 (&actions, pipeHandles[1], STDERR_FILENO);
            else
                posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, \"/dev/null\", O_WRONLY, 0);

            posix_spawn_file_actions_addclose (&actions, pipeHandles[1]);

            pid_t result = 0;
            const auto error = posix_spawnp (&result, exe.toRawUTF8(), &actions, nullptr,
                                             argv.getRawDataPointer(), environ);
            posix_spawn_file_actions_destroy (&actions);
            close (pipeHandles[1]); // close the write handle

            if (error == 0)
            {
                childPID = result;
                pipeHandle = pipeHandles[0];
            }
            else
            {
                close (pipeHandles[0]);
            }
        }"
    "*/

namespace juce
{"
    "*/

#include <spawn.h> // Ravix: ChildProcess
extern char** environ;

namespace juce
{"
    FILE "threads/juce_TimeSliceThread.cpp"
    "        if (timeToWait > 0)
            wait (timeToWait);"
    "        if (timeToWait > 0)
            wait (getNumClients() > 0 ? timeToWait : -1); // Ravix: no client, nothing to wake for"
    FILE "text/juce_StringPool.cpp"
    "static int compareStrings (const String& s1, const String& s2) noexcept     { return s1.compare (s2); }
static int compareStrings (CharPointer_UTF8 s1, const String& s2) noexcept  { return s1.compare (s2.getCharPointer()); }

static int compareStrings (const StartEndString& string1, const String& string2) noexcept
{
    String::CharPointerType s1 (string1.start), s2 (string2.getCharPointer());

    for (;;)
    {
        const int c1 = s1 < string1.end ? (int) s1.getAndAdvance() : 0;
        const int c2 = (int) s2.getAndAdvance();"
    "// Ravix: UTF-8's byte order is its characters' order, so bytes are compared, not characters.
static int compareStrings (const char* s1, const String& s2) noexcept
{
    const auto diff = std::strcmp (s1, s2.toRawUTF8());
    return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
}

static int compareStrings (const String& s1, const String& s2) noexcept     { return compareStrings (s1.toRawUTF8(), s2); }
static int compareStrings (CharPointer_UTF8 s1, const String& s2) noexcept  { return compareStrings (s1.getAddress(), s2); }

static int compareStrings (const StartEndString& string1, const String& string2) noexcept
{
    auto* s1 = reinterpret_cast<const unsigned char*> (string1.start.getAddress());
    auto* end1 = reinterpret_cast<const unsigned char*> (string1.end.getAddress());
    auto* s2 = reinterpret_cast<const unsigned char*> (string2.toRawUTF8());

    for (;;)
    {
        const int c1 = s1 < end1 ? (int) *s1++ : 0;
        const int c2 = (int) *s2++;")
  set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
endfunction()

# A glyph of a typeface read by FreeType looks for kerning with every character of the typeface
# (thousands) when it is first used; a face without a kerning table has none to find, so the
# search is skipped. The embedded fonts have no such table.
#
# Linux: the list of the system's fonts opened every font file of the system's font folders with
# FreeType when the first typeface was made, even one made from memory (a desktop has hundreds
# of files; the start waited for them). The folders are now read only when the whole list is
# asked for (the names of all families); a family asked for by name is looked up alone through
# fontconfig and only its files are opened. Each of the framework's default families (sans
# serif, serif, monospaced) is picked when first asked for, by looking up its candidates one by
# one; the whole list only when none of them is installed. The list may be used from any thread.
# Collections of faces (.ttc, .otc) are read too: the CJK families come as such. A character that
# a face lacks is drawn by the framework's fallback font instead of the face's missing-glyph box.
function(ravix_patch_juce_graphics sources_var)
  set(kerning "        auto height = (float) (face->ascender - face->descender);

        uint32 rightGlyphIndex;")
  set(scan_head "    void scanFontPaths (const StringArray& paths)
    {
        for (auto& path : paths)
        {
            for (const auto& iter : RangedDirectoryIterator (File::getCurrentWorkingDirectory().getChildFile (path), true))
            {
                if (iter.getFile().hasFileExtension (\"ttf;pfb;pcf;otf\"))
                    scanFont (iter.getFile());
            }
        }
")
  set(default_info "    DefaultFontInfo()
        : defaultSans  (getDefaultSansSerifFontName()),
          defaultSerif (getDefaultSerifFontName()),
          defaultFixed (getDefaultMonospacedFontName())
    {
    }

    String getRealFontName (const String& faceName) const
    {
        if (faceName == Font::getDefaultSansSerifFontName())    return defaultSans;
        if (faceName == Font::getDefaultSerifFontName())        return defaultSerif;
        if (faceName == Font::getDefaultMonospacedFontName())   return defaultFixed;

        return faceName;
    }

    String defaultSans, defaultSerif, defaultFixed;
")
  ravix_mend_juce_module(juce_graphics ${sources_var}
    FILE "native/juce_freetype_Fonts.cpp"
    "${kerning}"
    "        if (! FT_HAS_KERNING (face)) // Ravix: FT_Get_Kerning would give nothing but zeros
            return;

${kerning}"
    "namespace juce
{

struct FTLibWrapper"
    "#include <fontconfig/fontconfig.h>

namespace juce
{

struct FTLibWrapper"
    "    FTTypefaceList()  : library (new FTLibWrapper())
    {
        scanFontPaths (getDefaultFontDirectories());
    }

    ~FTTypefaceList()
    {
        clearSingletonInstance();
    }"
    "    // Ravix: the folders are read when the whole list is first needed (scanDefaultFolders).
    FTTypefaceList()  : library (new FTLibWrapper()) {}

    ~FTTypefaceList()
    {
        clearSingletonInstance();
    }

    bool hasReadDefaultFolders()
    {
        const ScopedLock sl (lock);
        return readDefaultFolders;
    }"
    "        return selectUnicodeCharmap (new FTFaceWrapper (library, data, dataSize, index));"
    "        const ScopedLock sl (lock);
        return selectUnicodeCharmap (new FTFaceWrapper (library, data, dataSize, index));"
    "        return selectUnicodeCharmap (new FTFaceWrapper (library, file, index));"
    "        const ScopedLock sl (lock);
        return selectUnicodeCharmap (new FTFaceWrapper (library, file, index));"
    "    FTFaceWrapper::Ptr createFace (const String& fontName, const String& fontStyle)
    {
"
    "    FTFaceWrapper::Ptr createFace (const String& fontName, const String& fontStyle)
    {
        auto* config = fontconfigForLookups();
        const ScopedLock sl (lock);
        lookUpFamily (fontName, config);
"
    "    StringArray findAllFamilyNames() const
    {
"
    "    StringArray findAllFamilyNames()
    {
        const ScopedLock sl (lock);
        scanDefaultFolders();
"
    "    StringArray findAllTypefaceStyles (const String& family) const
    {
"
    "    StringArray findAllTypefaceStyles (const String& family)
    {
        auto* config = fontconfigForLookups();
        const ScopedLock sl (lock);
        lookUpFamily (family, config);
"
    "${scan_head}"
    "    void scanFontPaths (const StringArray& paths)
    {
        const ScopedLock sl (lock);
        Array<File> files;

        for (auto& path : paths)
            for (const auto& iter : RangedDirectoryIterator (File::getCurrentWorkingDirectory().getChildFile (path), true))
                if (iter.getFile().hasFileExtension (\"ttf;ttc;otc;pfb;pcf;otf\"))
                    files.add (iter.getFile());

        scanFonts (files);
    }

    void scanFonts (const Array<File>& files)
    {
        for (auto& file : files)
            scanFont (file);
"
    "    void getMonospacedNames (StringArray& monoSpaced) const
    {
"
    "    void getMonospacedNames (StringArray& monoSpaced)
    {
        const ScopedLock sl (lock);
        scanDefaultFolders();
"
    "    void getSerifNames (StringArray& serif) const
    {
"
    "    void getSerifNames (StringArray& serif)
    {
        const ScopedLock sl (lock);
        scanDefaultFolders();
"
    "    void getSansSerifNames (StringArray& sansSerif) const
    {
"
    "    void getSansSerifNames (StringArray& sansSerif)
    {
        const ScopedLock sl (lock);
        scanDefaultFolders();
"
    "    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (FTTypefaceList)"
    "    JUCE_DECLARE_SINGLETON (FTTypefaceList, false)"
    "    FTLibWrapper::Ptr library;
    OwnedArray<KnownTypeface> faces;
"
    "    FTLibWrapper::Ptr library;
    OwnedArray<KnownTypeface> faces;
    CriticalSection lock;
    std::set<String> scannedFiles, lookedUpFamilies;
    bool readDefaultFolders = false;

    void scanDefaultFolders()
    {
        if (! std::exchange (readDefaultFolders, true))
            scanFontPaths (getDefaultFontDirectories());
    }

    // fontconfig's configuration, read by the first thread that looks a family up, outside the
    // list's lock: the others wait for it only when they look a family up too. None where
    // JUCE_FONT_PATH names folders of its own, or once the folders were read.
    FcConfig* fontconfigForLookups()
    {
        if (hasReadDefaultFolders())
            return nullptr;

        static FcConfig* const config = SystemStats::getEnvironmentVariable (\"JUCE_FONT_PATH\", {}).isNotEmpty()
                                          ? nullptr
                                          : FcInitLoadConfigAndFonts();
        return config;
    }

    // The files of one family as fontconfig lists them; without fontconfig, the folders.
    void lookUpFamily (const String& family, FcConfig* fontconfig)
    {
        if (readDefaultFolders || family.isEmpty() || ! lookedUpFamilies.insert (family).second)
            return;

        if (fontconfig == nullptr)
        {
            scanDefaultFolders();
            return;
        }

        auto* pattern = FcPatternCreate();
        FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) family.toRawUTF8());
        auto* objects = FcObjectSetBuild (FC_FILE, nullptr);
        auto* found = FcFontList (fontconfig, pattern, objects);
        Array<File> files;

        for (int i = 0; found != nullptr && i < found->nfont; ++i)
        {
            FcChar8* path = nullptr;

            if (FcPatternGetString (found->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
                files.addIfNotAlreadyThere (File (String::fromUTF8 ((const char*) path)));
        }

        if (found != nullptr)
            FcFontSetDestroy (found);

        FcObjectSetDestroy (objects);
        FcPatternDestroy (pattern);
        scanFonts (files);
    }
"
    "            auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);
"
    "            auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);

            // Ravix: a character the face lacks is drawn by the fallback font, not as the
            // face's missing-glyph box (or nothing).
            if (glyphIndex == 0 && character != 0)
                return false;
"
    "    void scanFont (const File& file)
    {
"
    "    void scanFont (const File& file)
    {
        if (! scannedFiles.insert (file.getFullPathName()).second)
            return;

"
    "JUCE_IMPLEMENT_SINGLETON (FTTypefaceList)
"
    "JUCE_IMPLEMENT_SINGLETON (FTTypefaceList)

// Ravix: whether this run has read the system's font folders (for tests).
bool systemFontFoldersWereRead()
{
    auto* list = FTTypefaceList::getInstanceWithoutCreating();
    return list != nullptr && list->hasReadDefaultFolders();
}
"
    FILE "native/juce_linux_Fonts.cpp"
    "    template <typename Range>
    static String pickBestFont (const StringArray& names, Range&& choicesArray)
    {
        for (auto& choice : choicesArray)
            if (names.contains (choice, true))
                return choice;
"
    "    // Ravix: each candidate is first looked up alone; the whole list is read only when none
    // is installed under its own name.
    template <typename GetNames, typename Range>
    static String pickBestFont (GetNames&& getNames, Range&& choicesArray)
    {
        for (auto& choice : choicesArray)
            if (! FTTypefaceList::getInstance()->findAllTypefaceStyles (choice).isEmpty())
                return choice;

        const StringArray names = getNames();

        for (auto& choice : choicesArray)
            if (names.contains (choice, true))
                return choice;
"
    "        StringArray allFonts;
        FTTypefaceList::getInstance()->getSansSerifNames (allFonts);
"
    "        const auto allFonts = [] { StringArray names; FTTypefaceList::getInstance()->getSansSerifNames (names); return names; };
"
    "        StringArray allFonts;
        FTTypefaceList::getInstance()->getSerifNames (allFonts);
"
    "        const auto allFonts = [] { StringArray names; FTTypefaceList::getInstance()->getSerifNames (names); return names; };
"
    "        StringArray allFonts;
        FTTypefaceList::getInstance()->getMonospacedNames (allFonts);
"
    "        const auto allFonts = [] { StringArray names; FTTypefaceList::getInstance()->getMonospacedNames (names); return names; };
"
    "${default_info}"
    "    DefaultFontInfo() = default;

    // Ravix: each default family is picked from the whole list when it is first asked for.
    String getRealFontName (const String& faceName) const
    {
        if (faceName == Font::getDefaultSansSerifFontName())
        {
            static const String name = getDefaultSansSerifFontName();
            return name;
        }

        if (faceName == Font::getDefaultSerifFontName())
        {
            static const String name = getDefaultSerifFontName();
            return name;
        }

        if (faceName == Font::getDefaultMonospacedFontName())
        {
            static const String name = getDefaultMonospacedFontName();
            return name;
        }

        return faceName;
    }
")
  set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
endfunction()

# The MP3 decoder's intensity stereo step (Layer3SideInfo::Info::doIStereo) starts at the band
# after the last non-zero one and always scales the last band after it: a damaged or hostile
# frame whose non-zero values reach past band 21 makes it write past the end of the decoder's
# sample buffer. There is nothing left to scale then, so the step stops.
#
# The decoder's tables are worked out when a decoder first needs them, not while every program
# that links the module starts.
function(ravix_patch_juce_audio_formats sources_var)
  set(anchor "\n                int index = bi.longIndex[maxBandl];")
  set(file_end "    jassertfalse; // not yet implemented!
    return nullptr;
}

#endif")
  ravix_mend_juce_module(juce_audio_formats ${sources_var} FILE "codecs/juce_MP3AudioFormat.cpp"
    "${anchor}"
    "\n                if (maxBandl > 21) // Ravix: nothing to scale past the last band\n                    return;${anchor}"
    "static const Constants constants;"
    "// Ravix: made at the first use.
static const Constants& getConstants()
{
    static const Constants made;
    return made;
}
#define constants (getConstants())"
    "${file_end}"
    "${file_end}
#undef constants")
  set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
endfunction()

# Linux: the message loop waits on the display's connection for input, but Xlib reads that
# connection during any round trip or paint too and keeps what it read in a queue of its own;
# a click read so stays unhandled until the display sends something more, which in an idle
# window can be many seconds. The run loop hands over what Xlib has queued after every round
# and before it sleeps, and every few milliseconds of a long run of posted messages, so that a
# flood of them leaves the window its input.
function(ravix_patch_juce_events sources_var)
  set(loop "                                                while (auto msg = popNextMessage (fd))
                                                {
                                                    JUCE_TRY
                                                    {
                                                        msg->messageCallback();
                                                    }
                                                    JUCE_CATCH_EXCEPTION
                                                }")
  set(round "            if (runLoop->dispatchPendingEvents())
                break;")
  ravix_mend_juce_module(juce_events ${sources_var} FILE "native/juce_linux_Messaging.cpp"
    "class InternalMessageQueue\n{"
    "// Ravix: set by the windowing code while a display is open; hands over the input Xlib has
// queued (after reading the display's connection once more when asked) and says whether there was any.
std::atomic<bool (*) (bool)> linuxQueuedInputDispatcher { nullptr };

static bool dispatchQueuedInput (bool readConnection)
{
    const auto dispatch = linuxQueuedInputDispatcher.load();
    return dispatch != nullptr && dispatch (readConnection);
}

class InternalMessageQueue\n{"
    "${loop}"
    "                                                auto lastInput = Time::getMillisecondCounterHiRes();

                                                while (auto msg = popNextMessage (fd))
                                                {
                                                    JUCE_TRY
                                                    {
                                                        msg->messageCallback();
                                                    }
                                                    JUCE_CATCH_EXCEPTION

                                                    // Ravix: the window's input between posted messages.
                                                    const auto now = Time::getMillisecondCounterHiRes();
                                                    if (now - lastInput >= 5.0)
                                                    {
                                                        dispatchQueuedInput (true);
                                                        lastInput = now;
                                                    }
                                                }"
    "${round}"
    "            // Ravix: input that Xlib has queued leaves the display's connection unreadable.
            const bool dispatched = runLoop->dispatchPendingEvents();
            if (dispatchQueuedInput (false) || dispatched)
                break;")
  set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
endfunction()

# A folder list read to its end asks its thread for nothing more until refresh() adds it again,
# so it leaves the thread instead of being called twice a second for nothing.
function(ravix_patch_juce_gui_basics sources_var)
  set(read_list "filebrowser/juce_DirectoryContentsList.cpp")
  set(read "            if (hasChanged)
                changed();

            return 500;")
  set(read_mended "            if (hasChanged)
                changed();

            return -1; // Ravix: read to the end; refresh() adds the list to its thread again")
  # A component's colour is looked up under an Identifier made from the colour's number; it is
  # made once per number instead of once per look-up (and per parent that a look-up climbs to).
  set(colour_file "components/juce_Component.cpp")
  set(colour_id "    static Identifier getColourPropertyID (int colourID)
    {
        char buffer[32];")
  set(colour_id_mended "    static Identifier getColourPropertyID (int colourID)
    {
        // Ravix: the Identifiers live as long as the program; the map is never destroyed, so
        // that it cannot outlive the string pool.
        static auto& made = *new std::unordered_map<int, Identifier>();
        static SpinLock madeLock;
        {
            const SpinLock::ScopedLockType sl (madeLock);
            if (const auto found = made.find (colourID); found != made.end())
                return found->second;
        }
        const auto id = makeColourPropertyID (colourID);
        const SpinLock::ScopedLockType sl (madeLock);
        return made.emplace (colourID, id).first->second;
    }

    static Identifier makeColourPropertyID (int colourID)
    {
        char buffer[32];")
  # Adding or removing a global mouse listener asks the display for the pointer's place (a round
  # trip to the X server) only when the timer that compares with it starts. The timer stops at
  # its next tick once no listener is left: text boxes come and go from the listeners many at a
  # time while a page is built, and each new start would ask the display again.
  set(desktop_file "desktop/juce_Desktop.cpp")
  set(reset "    if (mouseListeners.size() == 0)
        stopTimer();
    else
        startTimer (100);

    lastFakeMouseMove = getMousePositionFloat();")
  set(reset_mended "    // Ravix: the place is only compared with while the timer runs; the timer stops itself.
    if (mouseListeners.size() > 0 && ! isTimerRunning())
    {
        startTimer (100);
        lastFakeMouseMove = getMousePositionFloat();
    }")
  set(desktop_tick "void Desktop::timerCallback()
{
    if (lastFakeMouseMove")
  set(desktop_tick_mended "void Desktop::timerCallback()
{
    if (mouseListeners.isEmpty())
    {
        stopTimer();
        return;
    }

    if (lastFakeMouseMove")
  # A copied drawing's path takes the original's stroke outline instead of working out the same
  # outline again; the icons of a page are copies of a few parsed drawings.
  set(path_file "drawables/juce_DrawablePath.cpp")
  set(path_copy "DrawablePath::DrawablePath (const DrawablePath& other)  : DrawableShape (other)
{
    setPath (other.path);
}")
  set(path_copy_mended "DrawablePath::DrawablePath (const DrawablePath& other)  : DrawableShape (other)
{
    // Ravix: the stroke type, dashes and path are the original's, so its outline is too.
    path = other.path;
    strokePath = other.strokePath;
    setBoundsToEnclose (getDrawableBounds());
}")
  if(WIN32)
    ravix_mend_juce_module(juce_gui_basics ${sources_var}
      FILE "${read_list}" "${read}" "${read_mended}"
      FILE "${colour_file}" "${colour_id}" "${colour_id_mended}"
      FILE "${desktop_file}" "${reset}" "${reset_mended}" "${desktop_tick}" "${desktop_tick_mended}"
      FILE "${path_file}" "${path_copy}" "${path_copy_mended}")
    set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
    return()
  endif()

  set(registered "                                            } while (display != nullptr);
                                        });
")
  ravix_mend_juce_module(juce_gui_basics ${sources_var}
    FILE "${read_list}" "${read}" "${read_mended}"
    FILE "${colour_file}" "${colour_id}" "${colour_id_mended}"
    FILE "${desktop_file}" "${reset}" "${reset_mended}" "${desktop_tick}" "${desktop_tick_mended}"
    FILE "${path_file}" "${path_copy}" "${path_copy_mended}"
    # A frame listener wakes its window's frame timer, which sleeps while nothing changes (below).
    FILE "windows/juce_VBlankAttachement.cpp"
    "            peer->addVBlankListener (this);"
    "            peer->addVBlankListener (this);
            peer->repaint ({}); // Ravix: wakes the frame timer"
    FILE "native/x11/juce_linux_XWindowSystem.cpp"
    "bool XWindowSystem::initialiseXDisplay()"
    "} // namespace juce

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{

extern std::atomic<bool (*) (bool)> linuxQueuedInputDispatcher;

bool XWindowSystem::initialiseXDisplay()"
    "${registered}"
    "${registered}
    // Ravix: the message loop hands over what Xlib has already read from the connection.
    linuxQueuedInputDispatcher = [] (bool readConnection)
    {
        auto* system = XWindowSystem::getInstanceWithoutCreating();
        if (system == nullptr || system->display == nullptr)
            return false;

        int queued = 0;
        {
            XWindowSystemUtilities::ScopedXLock xLock;
            queued = X11Symbols::getInstance()->xEventsQueued (system->display,
                                                               readConnection ? QueuedAfterReading : QueuedAlready);
        }
        if (queued <= 0)
            return false;

        LinuxEventLoopInternal::invokeEventLoopCallbackForFd (X11Symbols::getInstance()->xConnectionNumber (system->display));
        return true;
    };
"
    "void XWindowSystem::destroyXDisplay()\n{\n"
    "void XWindowSystem::destroyXDisplay()\n{\n    linuxQueuedInputDispatcher = nullptr;\n"
    # Without a settings daemon the desktop asks a program for the theme's name and waits for
    # it while it is made; an application may start that program first thing, so that it runs
    # while the application starts, and the desktop then reads its answer.
    "        if (xSettings != nullptr)
        {
            const auto themeNameSetting"
    "        // Ravix: the query started ahead, if any, is the answer of the first check.
        const auto ahead = themeNameQueryAhead().take();

        if (xSettings != nullptr)
        {
            const auto themeNameSetting"
    "bool XWindowSystem::isDarkModeActive() const
{"
    "static bool startThemeNameQuery (ChildProcess& query)
{
    return File (\"/usr/bin/gsettings\").existsAsFile()
        && query.start (\"/usr/bin/gsettings get org.gnome.desktop.interface gtk-theme\", ChildProcess::wantStdOut);
}

// Ravix: the query started ahead. A thread of its own starts the program: the caller would wait
// until the program's child has been given its image.
struct ThemeNameQueryAhead
{
    ~ThemeNameQueryAhead() { take(); }

    void start()
    {
        if (starter.joinable() || query != nullptr)
            return;
        starter = std::thread ([this]
        {
            auto started = std::make_unique<ChildProcess>();
            if (startThemeNameQuery (*started))
                query = std::move (started);
        });
    }

    std::unique_ptr<ChildProcess> take()
    {
        if (starter.joinable())
            starter.join();
        return std::move (query);
    }

    std::unique_ptr<ChildProcess> query;
    std::thread starter;
};

static ThemeNameQueryAhead& themeNameQueryAhead()
{
    static ThemeNameQueryAhead ahead;
    return ahead;
}

// Ravix: started by the application before the desktop exists; read by the first dark-mode check.
void startThemeNameQueryAhead()
{
    themeNameQueryAhead().start();
}

bool XWindowSystem::isDarkModeActive() const
{"
    "        ChildProcess gsettings;

        if (File (\"/usr/bin/gsettings\").existsAsFile()
            && gsettings.start (\"/usr/bin/gsettings get org.gnome.desktop.interface gtk-theme\", ChildProcess::wantStdOut))
        {
            if (gsettings.waitForProcessToFinish (200))
                return gsettings.readAllProcessOutput();
        }"
    "        if (ahead != nullptr)
            return ahead->waitForProcessToFinish (200) ? ahead->readAllProcessOutput() : String();

        ChildProcess gsettings;

        if (startThemeNameQuery (gsettings))
        {
            if (gsettings.waitForProcessToFinish (200))
                return gsettings.readAllProcessOutput();
        }"
    # A hidden window was never mapped, or was unmapped, by its component: it is not minimised,
    # and the display need not be asked (a round trip at every move or resize of a new window).
    FILE "native/juce_linux_Windowing.cpp"
    # A window's frame timer (the display's rate, 100 Hz without one, as under Xvfb) runs while
    # the window has something to paint or a frame listener, then once more to let its back
    # buffer go, and sleeps until the next repaint: an idle window no longer wakes the timer
    # thread and the message loop at every frame.
    "    void repaint (const Rectangle<int>& area) override
    {
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
    }

    void performAnyPendingRepaintsNow() override
    {
        if (repainter != nullptr)
            repainter->performAnyPendingRepaintsNow();
    }"
    "    void repaint (const Rectangle<int>& area) override
    {
        if (repainter != nullptr)
            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        wakeForVBlank(); // Ravix
    }

    void performAnyPendingRepaintsNow() override
    {
        if (repainter != nullptr)
            repainter->performAnyPendingRepaintsNow();

        wakeForVBlank(); // Ravix: the back buffer it used is let go later
    }"
    "        void repaint (Rectangle<int> area)
        {
            regionsNeedingRepaint.add (area * peer.currentScaleFactor);
        }"
    "        void repaint (Rectangle<int> area)
        {
            regionsNeedingRepaint.add (area * peer.currentScaleFactor);
        }

        // Ravix: nothing waits to be painted, and no paint is on its way to the display.
        bool hasNothingToPaint() const
        {
            return regionsNeedingRepaint.isEmpty()
                && XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) == 0;
        }

        // Ravix: how long until dispatchDeferredRepaints lets the back buffer go; 0 once it has.
        int millisecondsUntilImageRelease() const
        {
            if (image.isNull())
                return 0;

            const auto left = (int) (lastTimeImageUsed + 3001 - Time::getApproximateMillisecondCounter());
            return jmax (1, left);
        }"
    "        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();
    }"
    "        if (repainter != nullptr)
            repainter->dispatchDeferredRepaints();

        // Ravix: with nothing to paint and no frame listener the timer waits for the back
        // buffer's release, then for the next repaint.
        if (vBlankListeners.isEmpty() && (repainter == nullptr || repainter->hasNothingToPaint()))
        {
            if (const auto release = repainter != nullptr ? repainter->millisecondsUntilImageRelease() : 0; release > 0)
                vBlankManager.startTimer (release);
            else
                vBlankManager.stopTimer();
        }
    }

    void wakeForVBlank()
    {
        if (vBlankManager.getTimerInterval() != 1000 / vBlankHz)
            vBlankManager.startTimerHz (vBlankHz);
    }"
    "            if (vBlankManager.getTimerInterval() != frequencyToUse)
                vBlankManager.startTimerHz (frequencyToUse);"
    "            // Ravix: kept for the repaints that wake the timer.
            vBlankHz = frequencyToUse;
            wakeForVBlank();"
    "    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };"
    "    LinuxVBlankManager vBlankManager { [this]() { onVBlank(); } };
    int vBlankHz = 100;"
    "    bool isMinimised() const override
    {
        return XWindowSystem::getInstance()->isMinimised (windowH);"
    "    bool isMinimised() const override
    {
        // Ravix: a hidden window is not minimised; the display is not asked.
        return component.isVisible() && XWindowSystem::getInstance()->isMinimised (windowH);"
    # A standard cursor is asked of the display (its cursor theme read from the disk) when a
    # window first shows it, not when a component that may show it is made.
    "    explicit PlatformSpecificHandle (const MouseCursor::StandardCursorType type)
        : cursorHandle (makeHandle (type)) {}"
    "    // Ravix: made when first shown.
    explicit PlatformSpecificHandle (const MouseCursor::StandardCursorType type)
        : standardType (type), made (false) {}"
    "        const auto cursor = handle != nullptr ? handle->cursorHandle : Cursor{};"
    "        const auto cursor = handle != nullptr ? handle->getCursorHandle() : Cursor{};"
    "    Cursor cursorHandle;

    //=="
    "    Cursor getCursorHandle()
    {
        if (! made)
        {
            cursorHandle = makeHandle (standardType);
            made = true;
        }

        return cursorHandle;
    }

    Cursor cursorHandle {};
    MouseCursor::StandardCursorType standardType = MouseCursor::NormalCursor;
    bool made = true;

    //==")
  set(${sources_var} "${${sources_var}}" PARENT_SCOPE)
endfunction()
