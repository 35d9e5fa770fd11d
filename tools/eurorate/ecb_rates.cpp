#include "tools/eurorate/ecb_rates.h"

#include <cstddef>
#include <utility>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        char w = word[i];
        if (w >= 'A' && w <= 'Z') w = static_cast<char>(w - 'A' + 'a');
        if (c != w) return false;
    }
    return i == text.size();
}

// Where the text proper starts: after a UTF-8 byte order mark, which an
// editor may have added when the user saved the file.
std::size_t ContentStart(const std::string& content) { return content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

// The line from start up to its line end, and start moved past it; false
// at the end of the content. One line at a time: only the first two lines
// that are not blank are needed, of a history of thousands.
bool NextLine(const std::string& content, std::size_t& start, std::string& line) {
    if (start >= content.size()) return false;
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    line.assign(content, start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    return true;
}

// The fields of a CSV line, trimmed, with the empty fields that a trailing
// comma leaves at the end dropped.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(',', start);
        fields.push_back(Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

bool IsBlankLine(const std::string& line) { return Trim(line).empty(); }

bool NextNonBlankLine(const std::string& content, std::size_t& start, std::string& line) {
    while (NextLine(content, start, line)) {
        if (!IsBlankLine(line)) return true;
    }
    return false;
}

// The bank's lines have a few dozen fields; a line of many more is not its
// CSV, and splitting it would take far more memory than the input.
constexpr std::size_t kCsvFieldLimit = 1000;

bool HasTooManyFields(const std::string& line) {
    std::size_t fields = 1;
    for (char c : line) {
        if (c == ',' && ++fields > kCsvFieldLimit) return true;
    }
    return false;
}

RatesParse ParseCsv(const std::string& content) {
    RatesParse parse;
    parse.Rates.Format = RatesFormat::Csv;
    const std::string tooManyFields =
        "a line of more than " + std::to_string(kCsvFieldLimit) + " fields, not the bank's CSV";
    std::size_t start = ContentStart(content);
    std::string line;
    NextNonBlankLine(content, start, line);  // there is one: the format was recognised from it
    if (HasTooManyFields(line)) {
        parse.Error = tooManyFields;
        return parse;
    }
    const std::vector<std::string> header = SplitFields(line);
    if (!NextNonBlankLine(content, start, line)) {
        parse.Error = "no line of rates after the header line";
        return parse;
    }
    if (HasTooManyFields(line)) {
        parse.Error = tooManyFields;
        return parse;
    }
    const std::vector<std::string> values = SplitFields(line);
    if (values.size() != header.size()) {
        parse.Error = "the line of rates has " + std::to_string(values.size()) + " fields where the header line has " +
                      std::to_string(header.size());
        return parse;
    }
    parse.Rates.Date = values[0];
    for (std::size_t column = 1; column < header.size(); ++column) {
        if (!header[column].empty()) parse.Rates.Rates.emplace(header[column], values[column]);
    }
    parse.Ok = true;
    return parse;
}

struct XmlAttribute {
    std::string Name;
    std::string Value;
};

std::size_t LineOf(const std::string& content, std::size_t pos) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < pos && i < content.size(); ++i) {
        if (content[i] == '\n') ++line;
    }
    return line;
}

// Reads the start tag at content[pos] == '<' up to its '>': its local name
// (any namespace prefix dropped) and its attributes. Returns the position
// after the tag, or npos when the tag is malformed.
std::size_t ReadStartTag(const std::string& content, std::size_t pos, std::string& localName,
                         std::vector<XmlAttribute>& attributes) {
    const std::size_t size = content.size();
    std::size_t i = pos + 1;
    std::size_t nameStart = i;
    while (i < size && !IsBlank(content[i]) && content[i] != '/' && content[i] != '>') ++i;
    std::string name = content.substr(nameStart, i - nameStart);
    if (name.empty()) return std::string::npos;
    std::size_t colon = name.rfind(':');
    localName = colon == std::string::npos ? name : name.substr(colon + 1);
    attributes.clear();
    for (;;) {
        while (i < size && IsBlank(content[i])) ++i;
        if (i >= size) return std::string::npos;
        if (content[i] == '>') return i + 1;
        if (content[i] == '/') {
            return i + 1 < size && content[i + 1] == '>' ? i + 2 : std::string::npos;
        }
        std::size_t attrStart = i;
        while (i < size && !IsBlank(content[i]) && content[i] != '=' && content[i] != '>' && content[i] != '/') ++i;
        XmlAttribute attribute;
        attribute.Name = content.substr(attrStart, i - attrStart);
        while (i < size && IsBlank(content[i])) ++i;
        if (i >= size || content[i] != '=') return std::string::npos;
        ++i;
        while (i < size && IsBlank(content[i])) ++i;
        if (i >= size || (content[i] != '\'' && content[i] != '"')) return std::string::npos;
        const char quote = content[i];
        std::size_t valueEnd = content.find(quote, i + 1);
        if (valueEnd == std::string::npos) return std::string::npos;
        attribute.Value = content.substr(i + 1, valueEnd - i - 1);
        attributes.push_back(std::move(attribute));
        i = valueEnd + 1;
        if (i < size && !IsBlank(content[i]) && content[i] != '>' && content[i] != '/') return std::string::npos;
    }
}

const std::string* FindAttribute(const std::vector<XmlAttribute>& attributes, const char* name) {
    for (const XmlAttribute& attribute : attributes) {
        if (attribute.Name == name) return &attribute.Value;
    }
    return nullptr;
}

// Not a general XML reader: enough of one to walk the bank's envelope, with
// its comments and declarations skipped so that nothing in them is taken for
// a rate. The rates are the Cube elements with a currency attribute; a Cube
// with a time attribute starts a day, and the second day ends the reading.
RatesParse ParseXml(const std::string& content) {
    RatesParse parse;
    parse.Rates.Format = RatesFormat::Xml;
    bool dayStarted = false;
    std::size_t pos = content.find('<', ContentStart(content));
    std::vector<XmlAttribute> attributes;
    while (pos != std::string::npos) {
        std::size_t next = std::string::npos;
        if (content.compare(pos, 4, "<!--") == 0) {
            next = content.find("-->", pos + 4);
            if (next != std::string::npos) next += 3;
        } else if (content.compare(pos, 9, "<![CDATA[") == 0) {
            next = content.find("]]>", pos + 9);
            if (next != std::string::npos) next += 3;
        } else if (content.compare(pos, 2, "<?") == 0) {
            next = content.find("?>", pos + 2);
            if (next != std::string::npos) next += 2;
        } else if (content.compare(pos, 2, "<!") == 0 || content.compare(pos, 2, "</") == 0) {
            next = content.find('>', pos + 2);
            if (next != std::string::npos) next += 1;
        } else {
            std::string localName;
            next = ReadStartTag(content, pos, localName, attributes);
            if (next != std::string::npos && localName == "Cube") {
                if (const std::string* time = FindAttribute(attributes, "time")) {
                    if (dayStarted) break;
                    dayStarted = true;
                    parse.Rates.Date = Trim(*time);
                }
                if (const std::string* currency = FindAttribute(attributes, "currency")) {
                    const std::string* rate = FindAttribute(attributes, "rate");
                    parse.Rates.Rates.emplace(Trim(*currency), rate ? Trim(*rate) : std::string());
                }
            }
        }
        if (next == std::string::npos) {
            parse.Error = "malformed XML at line " + std::to_string(LineOf(content, pos));
            return parse;
        }
        pos = content.find('<', next);
    }
    if (parse.Rates.Rates.empty()) {
        parse.Error = "XML without any exchange rate (no Cube element with a currency)";
        return parse;
    }
    parse.Ok = true;
    return parse;
}

std::string QuotedRate(const std::string& text) { return "\"" + text + "\""; }

std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// What users give instead of the bank's file, most often: the zip the CSV
// comes in, the CSV once a spreadsheet has saved it with semicolons, the
// rates page saved from the browser. Each gets a message that says what to
// do; nullptr for anything else.
const char* WrongInputAdvice(const std::string& content) {
    if (content.compare(0, 4, "PK\x03\x04") == 0 || content.compare(0, 4, "PK\x05\x06") == 0) {
        return "a zip archive, not the rates themselves: unzip it first (the bank's eurofxref.zip holds "
               "eurofxref.csv) and give eurorate the CSV file inside";
    }
    std::size_t i = ContentStart(content);
    while (i < content.size() && IsBlank(content[i])) ++i;
    if (i < content.size() && content[i] == '<') {
        const std::string head = LowerCase(content.substr(i, 4096));
        if (head.find("<html") != std::string::npos && head.find("<cube") == std::string::npos) {
            return "a web page saved from the browser, not the bank's file: download the daily rates file "
                   "itself (the zip with the CSV, or the XML) and give eurorate that";
        }
        return nullptr;
    }
    std::size_t lineEnd = content.find('\n', i);
    const std::string firstLine = content.substr(i, lineEnd == std::string::npos ? std::string::npos : lineEnd - i);
    const std::size_t semicolon = firstLine.find(';');
    if (semicolon == std::string::npos || firstLine.find(',') < semicolon) return nullptr;
    std::string field = Trim(firstLine.substr(0, semicolon));
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    if (!EqualsIgnoringCase(field, "Date")) return nullptr;
    return "a CSV with semicolons, as a spreadsheet saves it: give eurorate the bank's file as downloaded "
           "(eurofxref.csv, with commas), not a copy saved from a spreadsheet";
}

}  // namespace

RatesFormat DetectRatesFormat(const std::string& content) {
    std::size_t i = ContentStart(content);
    while (i < content.size() && IsBlank(content[i])) ++i;
    if (i == content.size()) return RatesFormat::Unknown;
    if (content[i] == '<') return RatesFormat::Xml;
    std::size_t lineEnd = content.find('\n', i);
    std::string firstLine = content.substr(i, lineEnd == std::string::npos ? std::string::npos : lineEnd - i);
    std::size_t comma = firstLine.find(',');
    if (comma != std::string::npos && EqualsIgnoringCase(Trim(firstLine.substr(0, comma)), "Date")) {
        return RatesFormat::Csv;
    }
    return RatesFormat::Unknown;
}

RatesParse ParseReferenceRates(const std::string& content) {
    if (const char* advice = WrongInputAdvice(content)) {
        RatesParse parse;
        parse.Error = advice;
        return parse;
    }
    switch (DetectRatesFormat(content)) {
        case RatesFormat::Csv:
            return ParseCsv(content);
        case RatesFormat::Xml:
            return ParseXml(content);
        case RatesFormat::Unknown:
            break;
    }
    RatesParse parse;
    parse.Error = "not the bank's reference rates: neither its CSV (a first line \"Date, USD, ...\") nor its XML";
    return parse;
}

ProfileRate FormatProfileRate(const std::string& bankText) {
    ProfileRate result;
    if (bankText == "N/A") {
        result.Status = RateStatus::NotAvailable;
        return result;
    }
    std::size_t i = 0;
    const bool negative = !bankText.empty() && bankText[0] == '-';
    if (negative) ++i;
    std::size_t wholeStart = i;
    while (i < bankText.size() && IsDigit(bankText[i])) ++i;
    std::string whole = bankText.substr(wholeStart, i - wholeStart);
    std::string decimals;
    if (i < bankText.size() && bankText[i] == '.') {
        std::size_t decimalsStart = ++i;
        while (i < bankText.size() && IsDigit(bankText[i])) ++i;
        decimals = bankText.substr(decimalsStart, i - decimalsStart);
        if (decimals.empty()) return result;  // "5." is not the bank's shape
    }
    if (whole.empty() || i != bankText.size()) return result;

    // Half up: the digits past the fifth decide, carried back through the
    // kept ones ("0.999995" becomes "1.00000").
    if (decimals.size() > static_cast<std::size_t>(kProfileDecimals)) {
        const bool up = decimals[kProfileDecimals] >= '5';
        decimals.resize(kProfileDecimals);
        if (up) {
            std::string digits = whole + decimals;
            std::size_t d = digits.size();
            while (d > 0 && digits[d - 1] == '9') digits[--d] = '0';
            if (d == 0) {
                digits.insert(digits.begin(), '1');
            } else {
                ++digits[d - 1];
            }
            whole = digits.substr(0, digits.size() - decimals.size());
            decimals = digits.substr(whole.size());
        }
    }
    std::size_t leadingZeros = 0;
    while (leadingZeros + 1 < whole.size() && whole[leadingZeros] == '0') ++leadingZeros;
    whole.erase(0, leadingZeros);

    // Rate x 100000, as the controller reads it; more than five whole digits
    // is beyond the limit whatever they are.
    if (whole.size() > 5) {
        result.Status = negative ? RateStatus::NotPositive : RateStatus::TooLarge;
        return result;
    }
    uint64_t number = 0;
    for (char c : whole) number = number * 10 + static_cast<uint64_t>(c - '0');
    for (int d = 0; d < kProfileDecimals; ++d) {
        number = number * 10 +
                 (static_cast<std::size_t>(d) < decimals.size() ? static_cast<uint64_t>(decimals[d] - '0') : 0);
    }
    if (negative || number == 0) {
        result.Status = RateStatus::NotPositive;
        return result;
    }
    if (number >= eurorate::kRateNumberLimit) {
        result.Status = RateStatus::TooLarge;
        return result;
    }

    // Zeros at the end of the decimals carry nothing; drop them only where
    // the text would not fit otherwise.
    while (whole.size() + 1 + decimals.size() > kProfileValueMaxLength && !decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    std::string text = decimals.empty() ? whole : whole + "." + decimals;
    if (text.size() > kProfileValueMaxLength) {
        result.Status = RateStatus::TooLong;
        return result;
    }
    if (text.size() == 1) text += ".0";  // one character reads back as a missing key
    result.Status = RateStatus::Ok;
    result.Text = text;
    return result;
}

RatesFile BuildRatesFile(const ReferenceRates& rates) {
    RatesFile file;
    std::string content = "[NonEuropeanCurrencies]\r\n";
    for (const RatesFileKey& key : kRatesFileKeys) {
        const std::string label = std::string(key.Currency) + " (" + key.Key + ")";
        auto found = rates.Rates.find(key.Currency);
        if (found == rates.Rates.end()) {
            file.Errors.push_back(label + ": no rate in the input");
            continue;
        }
        const std::string& bankText = found->second;
        const ProfileRate rate = FormatProfileRate(bankText);
        switch (rate.Status) {
            case RateStatus::Ok:
                content += std::string(key.Key) + "=" + rate.Text + "\r\n";
                break;
            case RateStatus::NotAvailable:
                file.Errors.push_back(label + ": the bank gives no rate (N/A)");
                break;
            case RateStatus::Malformed:
                file.Errors.push_back(label + ": " + QuotedRate(bankText) + " is not a rate");
                break;
            case RateStatus::NotPositive:
                file.Errors.push_back(label + ": rate " + QuotedRate(bankText) + " is not above zero at five decimals");
                break;
            case RateStatus::TooLarge:
                file.Errors.push_back(label + ": rate " + QuotedRate(bankText) +
                                      " is too large; it must be below 21474.83648");
                break;
            case RateStatus::TooLong:
                file.Errors.push_back(label + ": rate " + QuotedRate(bankText) + " does not fit in " +
                                      std::to_string(kProfileValueMaxLength) + " characters");
                break;
        }
    }
    file.Ok = file.Errors.empty();
    if (file.Ok) file.Content = content;
    return file;
}
