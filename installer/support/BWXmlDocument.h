#pragma once

#include "BWFileStream.h"
#include "BWStatus.h"
#include "BWWideString.h"

#include <tinyxml2.h>

namespace brenwick
{

// One tinyxml2 document (entities processed, white space preserved) with loading and saving
// that report status codes. Elements and attributes are read straight from document().
class BWXmlDocument
{
public:
    BWXmlDocument();
    virtual ~BWXmlDocument();
    BWXmlDocument(const BWXmlDocument&) = delete;
    BWXmlDocument& operator=(const BWXmlDocument&) = delete;

    // 0; a C runtime open error as 0xE0010000 | errno; BWSTATUS_READ_FILE_FAILED for any parse
    // or read error.
    virtual BWSTATUS LoadContentFromFile(const BWWChar* path);
    // 0; BWSTATUS_INVALID_DATA for a null, empty or malformed text (the document is left empty).
    virtual BWSTATUS LoadContentFromString(const char* text);
    // Writes the document with an XML declaration in the library's indented form.
    virtual BWSTATUS SaveContentToFile(const BWWChar* path, BWShareMode share);

    tinyxml2::XMLDocument& document() { return document_; }
    const tinyxml2::XMLDocument& document() const { return document_; }

private:
    tinyxml2::XMLDocument document_;
};

} // namespace brenwick
