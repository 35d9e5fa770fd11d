#include "tests/fakes/key_text.h"

namespace {

bool Matches(const std::vector<KeyEventRecord>& keys, std::size_t at, const std::vector<KeyEventRecord>& pattern) {
    if (at + pattern.size() > keys.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!(keys[at + i] == pattern[i])) return false;
    return true;
}

char TapText(uint8_t vk) {
    if (vk >= 0x60 && vk <= 0x69) return static_cast<char>('0' + vk - 0x60);
    switch (vk) {
        case 0x08:
            return '<';
        case 0x20:
            return ' ';
        case 0xBC:
            return ',';
        case 0xBE:
            return '.';
        case 0x6E:
            return 'd';
        case 0x14:
            return 'C';
        case 0x10:
            return 'S';
        case 0x11:
            return '^';
        default:
            return '?';
    }
}

}  // namespace

std::string KeyText(const std::vector<KeyEventRecord>& keys) {
    const std::vector<KeyEventRecord> euroSign = {{0x11, false}, {0x12, false}, {0x45, false},
                                                  {0x45, true},  {0x12, true},  {0x11, true}};
    std::string text;
    std::size_t i = 0;
    while (i < keys.size()) {
        if (Matches(keys, i, euroSign)) {
            text += 'E';
            i += euroSign.size();
        } else if (Matches(keys, i, {{kVkPacket, false, 0x20AC}, {kVkPacket, true, 0x20AC}})) {
            text += "\u20AC";
            i += 2;
        } else if (i + 1 < keys.size() && keys[i].VirtualKey == kVkPacket && !keys[i].Release &&
                   keys[i + 1] == KeyEventRecord{kVkPacket, true, keys[i].Character} && keys[i].Character < 0x80) {
            text += std::string("[") + static_cast<char>(keys[i].Character) + "]";
            i += 2;
        } else if (i + 1 < keys.size() && !keys[i].Release && keys[i + 1].Release &&
                   keys[i].VirtualKey == keys[i + 1].VirtualKey && keys[i].VirtualKey >= '0' &&
                   keys[i].VirtualKey <= '9') {
            text += std::string("k") + static_cast<char>(keys[i].VirtualKey);
            i += 2;
        } else if (i + 1 < keys.size() && !keys[i].Release && keys[i + 1].Release &&
                   keys[i].VirtualKey == keys[i + 1].VirtualKey) {
            text += TapText(keys[i].VirtualKey);
            i += 2;
        } else {
            text += '?';
            ++i;
        }
    }
    return text;
}
