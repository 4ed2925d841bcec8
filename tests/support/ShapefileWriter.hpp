#pragma once
// Writes small shapefiles (main file, index and dBase table) of any shape type, as the tests need them: records of
// every type the format defines, with or without measures, table rows with blank, overflowed or deleted values, a
// language driver byte, names in any case. The bytes are the format's own, so that GDAL reads the same files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace ShapefileWriter {

struct XYZM {
    double x, y, z = 0.0, m = 0.0;
};

// One shape: its type and the points of each part (one part for points and multipoints).
struct Shape {
    int32_t type = 0;
    std::vector<std::vector<XYZM>> parts;
    bool withM = true;  // the optional measure block of the Z types
};

struct Field {
    std::string name;
    char type = 'N';
    uint8_t length = 10;
    uint8_t decimals = 0;
};

struct Row {
    std::vector<std::string> values;  // as the file holds them, padded to the field's length
    bool deleted = false;
};

inline void PutLE32(std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s += char(v >> (8 * k));
}
inline void PutBE32(std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s += char(v >> (8 * k));
}
inline void PutDouble(std::string& s, double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    s.append(b, 8);
}

inline bool HasZ(int32_t type) { return type == 11 || type == 13 || type == 15 || type == 18 || type == 31; }
inline bool HasM(int32_t type) { return type >= 21 && type <= 28; }

// The content of one record after its header: the type and the type's fields.
inline std::string Content(const Shape& shape) {
    std::string c;
    PutLE32(c, uint32_t(shape.type));
    if (shape.type == 0) return c;
    std::vector<XYZM> all;
    for (const auto& part : shape.parts) all.insert(all.end(), part.begin(), part.end());
    const bool single = shape.type == 1 || shape.type == 11 || shape.type == 21;
    if (single) {
        PutDouble(c, all.at(0).x);
        PutDouble(c, all.at(0).y);
        if (HasZ(shape.type)) PutDouble(c, all[0].z);
        if (HasM(shape.type) || (HasZ(shape.type) && shape.withM)) PutDouble(c, all[0].m);
        return c;
    }
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (const XYZM& p : all) {
        box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
    }
    for (double b : box) PutDouble(c, b);
    const bool multi = shape.type == 8 || shape.type == 18 || shape.type == 28;
    if (!multi) PutLE32(c, uint32_t(shape.parts.size()));
    PutLE32(c, uint32_t(all.size()));
    if (!multi) {
        uint32_t start = 0;
        for (const auto& part : shape.parts) {
            PutLE32(c, start);
            start += uint32_t(part.size());
        }
        // A multipatch's parts are triangle strips here (type 0).
        if (shape.type == 31)
            for (size_t i = 0; i < shape.parts.size(); ++i) PutLE32(c, 0);
    }
    for (const XYZM& p : all) {
        PutDouble(c, p.x);
        PutDouble(c, p.y);
    }
    auto range = [&](double XYZM::*member) {
        double lo = 1e300, hi = -1e300;
        for (const XYZM& p : all) lo = std::min(lo, p.*member), hi = std::max(hi, p.*member);
        PutDouble(c, lo);
        PutDouble(c, hi);
        for (const XYZM& p : all) PutDouble(c, p.*member);
    };
    if (HasZ(shape.type)) range(&XYZM::z);
    if (HasM(shape.type) || (HasZ(shape.type) && shape.withM)) range(&XYZM::m);
    return c;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The main file and its index at `base` plus the extensions given (".shp", ".shx" by default).
inline void WriteShapes(const std::string& base, int32_t fileType, const std::vector<Shape>& shapes,
                        const std::string& shpExtension = ".shp", const std::string& shxExtension = ".shx") {
    std::string records, index;
    double box[4] = {0, 0, 0, 0};
    bool first = true;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const std::string content = Content(shapes[i]);
        PutBE32(index, uint32_t(100 + records.size()) / 2);
        PutBE32(index, uint32_t(content.size() / 2));
        PutBE32(records, uint32_t(i + 1));
        PutBE32(records, uint32_t(content.size() / 2));
        records += content;
        for (const auto& part : shapes[i].parts)
            for (const XYZM& p : part) {
                if (first) box[0] = box[2] = p.x, box[1] = box[3] = p.y, first = false;
                box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
                box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
            }
    }
    auto header = [&](size_t bodyBytes) {
        std::string h;
        PutBE32(h, 9994);
        for (int k = 0; k < 5; ++k) PutBE32(h, 0);
        PutBE32(h, uint32_t((100 + bodyBytes) / 2));
        PutLE32(h, 1000);
        PutLE32(h, uint32_t(fileType));
        for (double b : box) PutDouble(h, b);
        for (int k = 0; k < 4; ++k) PutDouble(h, 0.0);
        return h;
    };
    WriteFile(base + shpExtension, header(records.size()) + records);
    WriteFile(base + shxExtension, header(index.size()) + index);
}

// A dBase III table: the values padded, numbers to the right, texts to the left.
inline std::string Table(const std::vector<Field>& fields, const std::vector<Row>& rows, uint8_t languageDriver = 0) {
    std::string t(32, '\0');
    t[0] = 3;
    t[1] = 124, t[2] = 1, t[3] = 1;
    const uint32_t headerLength = 32 + 32 * uint32_t(fields.size()) + 1;
    uint32_t recordLength = 1;
    for (const Field& f : fields) recordLength += f.length;
    for (int k = 0; k < 4; ++k) t[4 + k] = char(uint32_t(rows.size()) >> (8 * k));
    t[8] = char(headerLength & 0xFF), t[9] = char(headerLength >> 8);
    t[10] = char(recordLength & 0xFF), t[11] = char(recordLength >> 8);
    t[29] = char(languageDriver);
    for (const Field& f : fields) {
        std::string d(32, '\0');
        d.replace(0, std::min<size_t>(f.name.size(), 11), f.name.substr(0, 11));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        t += d;
    }
    t += '\x0D';
    for (const Row& row : rows) {
        t += row.deleted ? '*' : ' ';
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < row.values.size() ? row.values[i] : std::string();
            v = v.substr(0, fields[i].length);
            const std::string pad(fields[i].length - v.size(), ' ');
            t += fields[i].type == 'C' ? v + pad : pad + v;
        }
    }
    t += '\x1A';
    return t;
}

}  // namespace ShapefileWriter
