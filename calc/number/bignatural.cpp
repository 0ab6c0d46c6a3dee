#include "calc/number/bignatural.h"

#include <algorithm>
#include <bit>

namespace calc {
namespace {

constexpr int kLimbBits = 32;
constexpr std::uint32_t kLargestLimbPowerOfTen = 1000000000; // 10^9 < 2^32
constexpr int kDigitsPerLimb = 9;

} // namespace

BigNatural::BigNatural(std::uint64_t value)
{
    for (; value != 0; value >>= kLimbBits)
        m_limbs.push_back(static_cast<std::uint32_t>(value));
}

void BigNatural::multiply(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : m_limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
}

BigNatural &BigNatural::multiplyByPowerOfTen(int exponent)
{
    for (; exponent >= kDigitsPerLimb; exponent -= kDigitsPerLimb)
        multiply(kLargestLimbPowerOfTen);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    multiply(rest);
    return *this;
}

BigNatural &BigNatural::shiftLeft(int bits)
{
    if (m_limbs.empty())
        return *this;
    const int limbs = bits / kLimbBits;
    const int within = bits % kLimbBits;
    if (within != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t &limb : m_limbs) {
            const std::uint32_t next = limb >> (kLimbBits - within);
            limb = (limb << within) | carry;
            carry = next;
        }
        if (carry != 0)
            m_limbs.push_back(carry);
    }
    m_limbs.insert(m_limbs.begin(), static_cast<std::size_t>(limbs), 0);
    return *this;
}

BigNatural &BigNatural::subtract(const BigNatural &b)
{
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        const std::uint64_t take = std::uint64_t{i < b.m_limbs.size() ? b.m_limbs[i] : 0} + borrow;
        borrow = m_limbs[i] < take ? 1 : 0;
        m_limbs[i] = static_cast<std::uint32_t>(m_limbs[i] - take);
    }
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
    return *this;
}

int BigNatural::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    return static_cast<int>(m_limbs.size() - 1) * kLimbBits + static_cast<int>(std::bit_width(m_limbs.back()));
}

BigNatural &BigNatural::add(const BigNatural &b)
{
    if (m_limbs.size() < b.m_limbs.size())
        m_limbs.resize(b.m_limbs.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        const std::uint64_t sum = std::uint64_t{m_limbs[i]} + (i < b.m_limbs.size() ? b.m_limbs[i] : 0) + carry;
        m_limbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> kLimbBits;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigNatural operator*(const BigNatural &a, const BigNatural &b)
{
    BigNatural product(0);
    if (a.isZero() || b.isZero())
        return product;
    product.m_limbs.assign(a.m_limbs.size() + b.m_limbs.size(), 0);
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_limbs.size(); ++j) {
            // (2^32 - 1)^2 + 2 (2^32 - 1) is 2^64 - 1: a limbs' product, the limb already there and
            // a carry always fit
            const std::uint64_t sum = std::uint64_t{a.m_limbs[i]} * b.m_limbs[j] + product.m_limbs[i + j] + carry;
            product.m_limbs[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> kLimbBits;
        }
        product.m_limbs[i + b.m_limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    while (product.m_limbs.back() == 0)
        product.m_limbs.pop_back();
    return product;
}

int compare(const BigNatural &a, const BigNatural &b)
{
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    const auto [left, right] = std::mismatch(a.m_limbs.rbegin(), a.m_limbs.rend(), b.m_limbs.rbegin());
    if (left == a.m_limbs.rend())
        return 0;
    return *left < *right ? -1 : 1;
}

} // namespace calc
