// One attribute of an element read by the map's XML reader.
#pragma once

#include <string>

namespace brevik {

class XmlElement;

struct XmlAttribute {
    std::string name;
    std::string value;
    XmlElement* parent = nullptr;
};

} // namespace brevik
