#pragma once
// The task runner's answers: its result file ("FenrixResult") and the reduction of the exit
// codes of all packages of a task to one setup result.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <tinyxml2.h>

#include <cstdint>
#include <vector>

namespace bwica
{
constexpr const char* kTaskResultRootName = "FenrixResult";

// Reads a result file: 0 and exitCode, or the status of the first thing found wrong.
brenwick::BWSTATUS LoadResult(uint32_t& exitCode, const brenwick::BWWString& path);

// The direct children of element named name, in document order; BWSTATUS_NOT_OPENED when
// element is missing.
brenwick::BWSTATUS GetChildElements(const tinyxml2::XMLElement* element, const char* name,
                                    std::vector<const tinyxml2::XMLElement*>& children);

// One result for all packages of a task: 0 when all succeeded, 3 for the first code the
// setup does not know, 7 when every package declined, else the highest ranked code.
uint32_t ProcessTaskResultList(const std::vector<uint32_t>& codes);
} // namespace bwica
