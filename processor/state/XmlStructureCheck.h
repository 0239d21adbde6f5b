#pragma once

namespace quarlow::xml
{
// True when a null-terminated UTF-8 XML text is made only of plain markup that the framework's
// parser reads without risk: elements nested at most maxDepth deep, quoted attribute values,
// comments, CDATA sections, processing instructions before the root element and the five
// predefined or numeric character references. A document type declaration, any other "<!"
// construct or reference, a processing instruction inside an element, and anything unterminated
// make it false, and so does text that is not UTF-8 in shortest form. Pure, any thread.
bool hasSafeXmlStructure (const char* utf8Text, int maxDepth) noexcept;
} // namespace quarlow::xml
