#pragma once

#include "installer/support/BWStatus.h"
#include "installer/support/BWUtfConversion.h"
#include "installer/support/BWWideString.h"

#include <string>

namespace brenwick
{

// Stores an argument's value in the caller's variable.
struct BWCmdLineArgHandler
{
    // UTF-8 value into a UTF-16 target.
    static BWSTATUS ProcessValue(BWWString& target, const std::string& value) { return BWUtf8ToUtf16(value, target); }
    static BWSTATUS ProcessValue(std::string& target, const std::string& value)
    {
        target = value;
        return BWSTATUS_SUCCESS;
    }
    // A flag: present means true, whatever value it was given.
    static BWSTATUS ProcessValue(bool& target, const std::string&)
    {
        target = true;
        return BWSTATUS_SUCCESS;
    }
};

} // namespace brenwick
