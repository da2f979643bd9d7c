// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reassembly of headers and blocks from the byte stream of one connection.
#include "net/wire.h"

#include <algorithm>

namespace tavo::net {

void CReassembler::Feed(std::span<const std::uint8_t> bytes, const HeaderHandler& onHeader,
                        const BlockHandler& onBlock) {
    const std::uint64_t resets = m_resets;
    while (!bytes.empty()) {
        const std::size_t need = m_inBlock ? kBlockSize : kHeaderSize;
        const std::size_t take = std::min(need - m_filled, bytes.size());
        std::copy_n(bytes.begin(), take, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_filled));
        m_filled += take;
        bytes = bytes.subspan(take);
        if (m_filled < need)
            return;
        // The state moves on first, so a handler finds the connection ready for the next record.
        m_filled = 0;
        if (m_inBlock) {
            m_inBlock = false;
            onBlock(DecodeBlock(std::span<const std::uint8_t, kBlockSize>(m_buffer)));
        } else {
            const PacketHeader header =
                DecodeHeader(std::span<const std::uint8_t, kBlockSize>(m_buffer).first<kHeaderSize>());
            if (header.type == kBlockLetter)
                m_inBlock = true;
            else
                onHeader(header);
        }
        if (m_resets != resets)
            return;
    }
}

void CReassembler::Reset() {
    m_inBlock = false;
    m_filled = 0;
    ++m_resets;
}

} // namespace tavo::net
