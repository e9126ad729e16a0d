/*
 * Checks how TUsbAudioApiDll finds a driver library, loads it, checks its version and binds its
 * entry points, and how a bus reports a load that failed. Most tests put a path under a class id
 * in the registry, load by that id and compare the returned code; others hand a path straight to
 * load. An object left unloaded or unbound is then questioned further, to show that it answers
 * with a code, a zero or an empty text. The simulated version and the registry entries live
 * outside the api objects, so they must be set before the load that is to see them.
 */
#include "SimulatedDeviceFixture.h"

#include "device/transport/TUsbAudioApiDll.h"
#include "device/transport/TextConversion.h"
#include "device/transport/win32/SystemText.h"

#include "device/transport/win32/RegistryKey.h"

#include <cstdio>
#include <cstdlib>
#if defined(_WIN32)
#include <direct.h>
#else
#include <unistd.h>
#endif

using namespace kelva::dice;
using namespace kelva::dice::testing;

namespace
{
// Kept apart from kDriverClassId, so that a test can decide what the registry holds for it. The
// first load in RegistryAndFileFailures needs it to be unregistered at that point.
const std::u16string otherClassId = u"{00000000-1111-2222-3333-444444444444}";

class DriverLoading : public SimulatedDeviceTest
{};
} // namespace

TEST_F (DriverLoading, CompleteLibraryBindsEveryEntryPoint)
{
    TUsbAudioApiDll api;
    ASSERT_EQ (api.loadByClassId (widenAscii (kDriverClassId)), 0u);
    EXPECT_TRUE (api.isLoaded());
    // The major version is in the upper 16 bits and the minor in the lower: 0x00050000 is 5.0, and
    // 0x00040002 further down is 4.2.
    EXPECT_EQ (api.apiVersion(), 0x00050000u);
    for (size_t i = 0; i < TUsbAudioApiDll::entryPointCount; ++i)
        EXPECT_TRUE (api.isBound (static_cast<TUsbAudioApiDll::EntryPoint> (i))) << TUsbAudioApiDll::exportNames[i];
    // A loaded object does not swap its library: a second load gets a code of its own until unload
    // has been called.
    EXPECT_EQ (api.load (ravix::sim::standInLibraryPath()), TUsbAudioApiDll::kAlreadyLoaded);

    api.unload();
    EXPECT_FALSE (api.isLoaded());
    EXPECT_EQ (api.apiVersion(), 0u);
    // With the library gone nothing can put status 5 into words, so only the caller's text and the
    // colon remain.
    EXPECT_EQ (api.driverStatusText ("opening device", 5), "opening device: ");
}

TEST_F (DriverLoading, MissingExportLeavesNothingLoaded)
{
    TUsbAudioApiDll api;
    // Binding is all or nothing: one export that cannot be found undoes the whole load, and
    // GetApiVersion ends up unbound too.
    EXPECT_EQ (api.load (ravix::sim::standInLibraryPath ("ravix_tusbaudio_nodfu")), win32::kErrorProcNotFound);
    EXPECT_FALSE (api.isLoaded());
    EXPECT_FALSE (api.isBound (TUsbAudioApiDll::GetApiVersion));
    EXPECT_EQ (api.apiVersion(), 0u);
}

TEST_F (DriverLoading, VersionRules)
{
    {
        // The second argument settles the outcome, not the number: 5.0 with 0 is refused, while
        // 4.2 with 1 loads below. After a refusal the library stays loaded but EnumerateDevices is
        // not bound, so isLoaded alone does not mean usable.
        RavixSim_setApiVersion (0x00050000, 0);
        TUsbAudioApiDll api;
        EXPECT_EQ (api.loadByClassId (widenAscii (kDriverClassId)), kTUsbVersionMismatch);
        EXPECT_TRUE (api.isLoaded());
        EXPECT_FALSE (api.isBound (TUsbAudioApiDll::EnumerateDevices));
    }
    {
        // An older major version that passes the 5.0 check loads, and every later call fails.
        RavixSim_setApiVersion (0x00040002, 1);
        TUsbAudioApiDll api;
        // The load returns 0 here although later calls fail, so a caller has to check the result
        // of its first real call as well.
        EXPECT_EQ (api.loadByClassId (widenAscii (kDriverClassId)), 0u);
        EXPECT_EQ (api.apiVersion(), 0x00040002u);
        EXPECT_EQ (api.enumerateDevices(), kTUsbEntryPointNotBound);
        EXPECT_EQ (api.getDeviceCount(), 0u);
        EXPECT_EQ (api.driverStatusText ("cannot enumerate", api.enumerateDevices()), "cannot enumerate: ");
    }
    // The bus sees it at its first call after loading.
    RavixSim_setApiVersion (0x00040002, 1);
    try
    {
        // The constructor throws while registering for notifications. Its message ends at the
        // colon because the function that words a status is unbound as well.
        RecordingBus bus;
        FAIL() << "a bus on an unbound table";
    }
    catch (const DriverError& e)
    {
        EXPECT_STREQ (e.what(), "dice::DriverError: registering for attachment/removal notifications: ");
    }
}

TEST_F (DriverLoading, RegistryAndFileFailures)
{
    TUsbAudioApiDll api;
    // A class id with no entry and one with no server give the same code. Once a path is
    // registered, a file that does not exist gives kFileMissing instead, which tells a bad
    // registration from a missing library.
    EXPECT_EQ (api.loadByClassId (otherClassId), win32::kErrorFileNotFound);

    // The class id is known but names no server.
    ASSERT_EQ (win32::RegistryKey::writeClassesString (u"CLSID\\" + otherClassId, u"", u"something", win32::kRegSz),
               0u);
    EXPECT_EQ (api.loadByClassId (otherClassId), win32::kErrorFileNotFound);

    const std::u16string missing = ravix::sim::programFolder() + u"/no-such-driver.lib";
    ASSERT_EQ (ravix::sim::registerDriver (otherClassId, missing), 0u);
    EXPECT_EQ (api.loadByClassId (otherClassId), TUsbAudioApiDll::kFileMissing);
    EXPECT_EQ (api.load (ravix::sim::programFolder() + u"/no-such-folder/driver.lib"), TUsbAudioApiDll::kFileMissing);
    EXPECT_FALSE (api.isLoaded());

    // A bare name would be searched for, the current directory among other places: refused
    // even where the current directory holds the library.
    const std::u16string path = ravix::sim::standInLibraryPath();
#if defined(_WIN32)
    ASSERT_EQ (_wchdir (reinterpret_cast<const wchar_t*> (ravix::sim::programFolder().c_str())), 0);
#else
    // The current directory belongs to the whole process and this test does not set it back, so
    // tests run later in the same process should not rely on a relative path.
    ASSERT_EQ (chdir (toUtf8 (ravix::sim::programFolder()).c_str()), 0);
#endif
    // The 1 skips the separator too: with the folder "/opt/t", "/opt/t/lib.x" is cut at index 7
    // and leaves "lib.x".
    EXPECT_EQ (api.load (path.substr (ravix::sim::programFolder().size() + 1)), win32::kErrorInvalidParameter);
    EXPECT_FALSE (api.isLoaded());
}

TEST_F (DriverLoading, ExpandableRegistryPathIsExpanded)
{
    const std::string folder = toUtf8 (ravix::sim::programFolder());
#if defined(_WIN32)
    _putenv_s ("RAVIX_SIM_FOLDER", folder.c_str());
#else
    setenv ("RAVIX_SIM_FOLDER", folder.c_str(), 1);
#endif
    const std::u16string path = ravix::sim::standInLibraryPath();
    // Here the separator stays: "/opt/t/lib.x" becomes "%RAVIX_SIM_FOLDER%/lib.x". The variable
    // has to be set before the load, which is when the path is expanded.
    const std::u16string unexpanded = u"%RAVIX_SIM_FOLDER%" + path.substr (ravix::sim::programFolder().size());
    ASSERT_EQ (ravix::sim::registerDriver (otherClassId, unexpanded, true), 0u);

    TUsbAudioApiDll api;
    EXPECT_EQ (api.loadByClassId (otherClassId), 0u);
    EXPECT_TRUE (api.isBound (TUsbAudioApiDll::StatusCodeStringA));
}

TEST_F (DriverLoading, BusReportsLoadFailureAsDriverErrorWithTheSystemsReason)
{
    const std::u16string folder = ravix::sim::programFolder();
    // This file exists, so it gets past the check for a missing file and fails in the system's
    // loader, the second source of a reason.
    const std::string notALibrary = toUtf8 (folder) + "/not-a-driver.lib";
    auto* file = std::fopen (notALibrary.c_str(), "w");
    ASSERT_NE (file, nullptr);
    std::fputs ("not a library", file);
    std::fclose (file);
    const struct
    {
        std::u16string path;
        std::string reason; // what the message must hold after the fixed text
    } cases[]
    {
#if defined(_WIN32)
        // The system's own words, which differ between Windows and Wine.
        { folder + u"/no-such-driver.lib", "" }, { widenAscii (notALibrary), "" },
#else
        { folder + u"/no-such-driver.lib", "The system cannot find the file specified." },
            { widenAscii (notALibrary), notALibrary }, // the loader names the file and its fault
#endif
    };
    for (const auto& c : cases)
    {
        // The bad path goes under the driver's own class id, because the bus takes no id here and
        // looks up that one.
        ASSERT_EQ (ravix::sim::registerDriver (widenAscii (kDriverClassId), c.path), 0u);
        try
        {
            RecordingBus bus;
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test
            // and the file behind.
            ADD_FAILURE() << "bus without a driver";
        }
        catch (const DriverError& e)
        {
            const std::string what = e.what();
            const std::string fixed = "dice::DriverError: loading driver: ";
            EXPECT_EQ (what.substr (0, fixed.size()), fixed);
            EXPECT_GT (what.size(), fixed.size()) << "no reason given";
            // An empty reason is found in any text, so for those cases only the size check above
            // shows that a reason was given.
            EXPECT_NE (what.find (c.reason), std::string::npos) << what;
            // System messages often end in a line break, which must be cut off to keep the error
            // on one line.
            EXPECT_EQ (what.find ('\n'), std::string::npos) << what;
        }
    }
    std::remove (notALibrary.c_str());
}
