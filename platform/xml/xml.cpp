/*
 * Implements the node handle and document over pugixml. TXmlNode holds only the raw node pointer
 * and its owning document and rebuilds a pugi::xml_node for each call, so an empty handle falls
 * through to pugixml's null-node behaviour. Typed reads and writes store one child element per
 * value through the value encodings. Parse clears the document, loads the text and validates it,
 * clearing again before any error is thrown. SetBinaryValue records its node in the document's
 * set, which the Writer consults to wrap Base64 text into lines when indenting.
 */
#include "platform/xml/xml.h"

#include <algorithm>
#include <functional>

#include <pugixml.hpp>

#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/core/text.h"

namespace dtp::xml {

namespace {

// CDATA counts as text too, so Value joins it and the Writer writes it escaped like ordinary text.
bool IsText(const pugi::xml_node& n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Quotes need escaping only inside the double-quoted attribute values the Writer emits.
void EscapeInto(std::string& out, std::string_view s, bool attribute) {
  for (const char c : s) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      if (attribute)
        out += "&quot;";
      else
        out += c;
      break;
    default:
      // A literal CR would be folded into LF by any reader, and tabs and line feeds in
      // attributes would become blanks; character references keep them.
      if (static_cast<unsigned char>(c) < 0x20 && ((c != '\t' && c != '\n') || attribute)) {
        out += "&#";
        out += std::to_string(static_cast<unsigned char>(c));
        out += ';';
      } else {
        out += c;
      }
    }
  }
}

constexpr int kBinaryLine = 76;

} // namespace

// ---------------------------------------------------------------------------------------
// TXmlNode

TXmlNode::TXmlNode(pugi::xml_node node, TXmlDocument* owner)
    : m_Node(node.internal_object()), m_Owner(owner) {}

// A null struct gives an empty pugi handle, for which pugixml answers empty names and no children;
// that is how queries on an empty TXmlNode give defaults.
pugi::xml_node TXmlNode::Node() const {
  return pugi::xml_node(m_Node);
}

void TXmlNode::RemoveChild(TXmlNode child) {
  if (m_Node && child.m_Node) Node().remove_child(child.Node());
}

std::string TXmlNode::Name() const {
  return Node().name();
}

// Only direct text children count; text inside child elements is left out.
std::string TXmlNode::Value() const {
  std::string out;
  for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
    if (IsText(c)) out += c.value();
  return out;
}

void TXmlNode::SetValue(std::string_view text) {
  if (!m_Node) return;
  // next is taken before the removal so the loop never follows a removed node.
  for (pugi::xml_node c = Node().first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (IsText(c)) Node().remove_child(c);
    c = next;
  }
  // The new text is placed first among the children, before any child elements; empty text leaves
  // the element with no text at all.
  if (!text.empty()) Node().prepend_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

TXmlNode TXmlNode::FindChild(std::string_view name) const {
  for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameText(c.name(), name)) return {c, m_Owner};
  return {};
}

std::vector<TXmlNode> TXmlNode::Elements() const {
  std::vector<TXmlNode> out;
  for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.emplace_back(c, m_Owner);
  return out;
}

std::vector<TXmlNode> TXmlNode::Elements(std::string_view name) const {
  std::vector<TXmlNode> out;
  for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameText(c.name(), name)) out.emplace_back(c, m_Owner);
  return out;
}

TXmlNode TXmlNode::Parent() const {
  pugi::xml_node p = Node().parent();
  // The root element's parent is the document node, not an element, so the root reports no Parent.
  if (!p || p.type() != pugi::node_element) return {};
  return {p, m_Owner};
}

TXmlNode TXmlNode::AddChild(std::string_view name) {
  // An empty node yields an empty handle, so a chain such as AddChild(...).SetValue(...) is
  // ignored as a whole.
  if (!m_Node) return {};
  return {Node().append_child(std::string(name).c_str()), m_Owner};
}

bool TXmlNode::HasAttribute(std::string_view name) const {
  for (pugi::xml_attribute a = Node().first_attribute(); a; a = a.next_attribute())
    if (SameText(a.name(), name)) return true;
  return false;
}

// A missing attribute and an empty one both give ""; HasAttribute tells them apart.
std::string TXmlNode::Attribute(std::string_view name) const {
  for (pugi::xml_attribute a = Node().first_attribute(); a; a = a.next_attribute())
    if (SameText(a.name(), name)) return a.value();
  return {};
}

void TXmlNode::SetAttribute(std::string_view name, std::string_view value) {
  if (!m_Node) return;
  // Attributes are found without regard to case, so an existing one is replaced in any
  // case rather than shadowed by a second attribute of the same name.
  pugi::xml_attribute a = Node().first_attribute();
  while (a && !SameText(a.name(), name)) a = a.next_attribute();
  // A new attribute takes the caller's spelling; a replaced one keeps its existing name.
  if (!a) a = Node().append_attribute(std::string(name).c_str());
  a.set_value(std::string(value).c_str());
}

bool TXmlNode::ReadBool(std::string_view name, bool def) const {
  const TXmlNode c = FindChild(name);
  // A child whose text cannot be read gives def, just as a missing child does.
  return c ? TextToBool(c.Value(), def) : def;
}

int64_t TXmlNode::ReadInteger(std::string_view name, int64_t def) const {
  const TXmlNode c = FindChild(name);
  return c ? TextToInt(c.Value(), def) : def;
}

double TXmlNode::ReadFloat(std::string_view name, double def) const {
  const TXmlNode c = FindChild(name);
  return c ? TextToFloat(c.Value(), def) : def;
}

TColor TXmlNode::ReadColor(std::string_view name, TColor def) const {
  // The integer is cut to its low 32 bits, so "$FFFFFFFF" and "-1" give the same colour.
  return static_cast<TColor>(static_cast<uint32_t>(ReadInteger(name, def)));
}

std::string TXmlNode::ReadString(std::string_view name, std::string_view def) const {
  const TXmlNode c = FindChild(name);
  return c ? c.Value() : std::string(def);
}

Bytes TXmlNode::ReadBinary(std::string_view name, std::string_view filter) const {
  const TXmlNode c = FindChild(name);
  if (!c) return {};
  // The filter compares without case; any filter other than "BinHex" decodes as Base64.
  if (SameText(filter, "BinHex")) return DecodeBinHex(c.Value());
  return DecodeBase64(c.Value());
}

Bytes TXmlNode::BinaryValue() const {
  return DecodeBase64(Value());
}

void TXmlNode::WriteBool(std::string_view name, bool v, bool def) {
  // A value equal to def is not written, so a reader must pass the same default to get it back.
  if (v != def) AddChild(name).SetValue(BoolToText(v));
}

void TXmlNode::WriteInteger(std::string_view name, int64_t v, int64_t def) {
  if (v != def) AddChild(name).SetValue(IntToText(v));
}

void TXmlNode::WriteFloat(std::string_view name, double v, double def) {
  // The comparison is exact, and NaN never equals def, so NaN is always written, as "0".
  if (v != def) AddChild(name).SetValue(FloatToText(v));
}

void TXmlNode::WriteColor(std::string_view name, TColor v, TColor def) {
  if (v != def) AddChild(name).SetValue(ColorToText(v));
}

void TXmlNode::WriteHex(std::string_view name, uint32_t v, int minDigits, uint32_t def) {
  if (v != def) AddChild(name).SetValue(HexToText(v, minDigits));
}

void TXmlNode::WriteString(std::string_view name, std::string_view v, std::string_view def) {
  if (v != def) AddChild(name).SetValue(v);
}

// Written even for empty data; the element then has no text and is written as "<name/>".
TXmlNode TXmlNode::WriteBinary(std::string_view name, const Bytes& data) {
  TXmlNode c = AddChild(name);
  c.SetBinaryValue(data);
  return c;
}

// EncodeBase64 yields a single line; without an owner the node is not marked, and its text is
// written as one run.
void TXmlNode::SetBinaryValue(const Bytes& data) {
  if (!m_Node) return;
  SetValue(EncodeBase64(data));
  if (m_Owner) m_Owner->MarkBinary(Node());
}

// ---------------------------------------------------------------------------------------
// TXmlDocument

TXmlDocument::TXmlDocument() : m_Doc(std::make_unique<pugi::xml_document>()) {}
TXmlDocument::~TXmlDocument() = default;

// The binary set holds node addresses from the old tree, so it is emptied along with it.
void TXmlDocument::Clear() {
  m_Doc->reset();
  m_BinaryNodes.clear();
}

void TXmlDocument::Parse(std::string_view text) {
  // Clearing first means a failed parse leaves the document empty, whatever it held before.
  Clear();
  // Whitespace-only text is kept where it is an element's whole content (a value of
  // blanks), not where it sits between elements. Fragment mode keeps text outside the
  // root element in the tree so that it can be rejected below instead of dropped.
  const unsigned options = pugi::parse_default | pugi::parse_doctype |
                           pugi::parse_ws_pcdata_single | pugi::parse_fragment;
  const pugi::xml_parse_result r =
      m_Doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r) {
    Clear();
    throw EXmlError(FormatMessage("XML parse error at offset %d: %s",
                                  {std::to_string(r.offset), r.description()}));
  }
  // Every check below reports through this lambda, so the tree is cleared before the exception
  // leaves Parse.
  const auto fail = [this](const char* message) {
    Clear();
    throw EXmlError(message);
  };
  // Exactly one element at the top, and nothing but it.
  int roots = 0;
  // Comments and processing instructions at the top level are allowed and not counted.
  for (pugi::xml_node top = m_Doc->first_child(); top; top = top.next_sibling()) {
    if (top.type() == pugi::node_doctype) fail("XML document type declarations are not supported");
    if (IsText(top)) fail("XML text outside the root element");
    if (top.type() == pugi::node_element) ++roots;
  }
  if (roots == 0) fail("XML document has no root element");
  if (roots > 1) fail("XML document has more than one root element");
  // Walk the tree without recursion and reject trees deeper than the limit. `level` is
  // the number of elements enclosing `n`; the root element is at depth 1, and text is not
  // a level of its own.
  const pugi::xml_node root = m_Doc->document_element();
  // Example with a limit of 3: a child element of the root has level 1, depth 2, and passes; its
  // child passes at depth 3; one more element gives depth 4 and fails. Text nodes are never
  // tested.
  int level = 0;
  pugi::xml_node n = root;
  while (n) {
    if (n.type() == pugi::node_doctype) fail("XML document type declarations are not supported");
    if (n.first_child()) {
      n = n.first_child();
      ++level;
      if (n.type() == pugi::node_element && level + 1 > limits::kMaxXmlDepth)
        fail("XML nesting too deep");
      continue;
    }
    // Climbs until a node with a next sibling appears, one level per step; reaching the root ends
    // the walk.
    while (n != root && !n.next_sibling()) {
      n = n.parent();
      --level;
    }
    n = n == root ? pugi::xml_node() : n.next_sibling();
  }
}

TXmlNode TXmlDocument::Root() {
  return {m_Doc->document_element(), this};
}

TXmlNode TXmlDocument::CreateRoot(std::string_view name) {
  Clear();
  return {m_Doc->append_child(std::string(name).c_str()), this};
}

// Keyed by node address, the same value a TXmlNode holds.
void TXmlDocument::MarkBinary(pugi::xml_node node) {
  m_BinaryNodes.insert(node.internal_object());
}

bool TXmlDocument::IsBinary(pugi::xml_node node) const {
  return m_BinaryNodes.count(node.internal_object()) > 0;
}

namespace {

// Writes only elements, attributes and text; comments and other node kinds in the tree are not
// written.
struct Writer {
  const TXmlDocument* doc;
  bool indented;
  std::string& out;
  std::function<bool(pugi::xml_node)> isBinary;

  void Indent(int depth) {
    if (indented) out.append(static_cast<size_t>(depth) * 2, ' ');
  }
  void LineEnd() {
    if (indented) out += "\r\n";
  }

  // In compact mode, and for nodes not marked binary, the text is escaped as it stands.
  void Text(pugi::xml_node node, const std::string& text, int depth) {
    if (!isBinary(node) || !indented) {
      EscapeInto(out, text, false);
      return;
    }
    // Base64 text needs no escaping; break it into indented lines.
    std::string plain;
    plain.reserve(text.size());
    // Whitespace is dropped so that lines are cut at exactly kBinaryLine characters; the first
    // line follows the start tag, and each later one is indented one level deeper than the
    // element.
    for (const char c : text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') plain += c;
    for (size_t i = 0; i < plain.size(); i += kBinaryLine) {
      if (i > 0) {
        out += "\r\n";
        Indent(depth + 1);
      }
      out.append(plain, i, kBinaryLine);
    }
  }

  void Element(pugi::xml_node node, int depth) {
    Indent(depth);
    out += '<';
    out += node.name();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      out += ' ';
      out += a.name();
      out += "=\"";
      EscapeInto(out, a.value(), true);
      out += '"';
    }
    // All text children are joined and written before any child element, whatever their order in
    // the tree.
    std::string text;
    bool hasElements = false;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (IsText(c))
        text += c.value();
      else if (c.type() == pugi::node_element)
        hasElements = true;
    }
    // An element with neither text nor child elements, even one holding only comments, is
    // self-closing.
    if (text.empty() && !hasElements) {
      out += "/>";
      LineEnd();
      return;
    }
    out += '>';
    Text(node, text, depth);
    // Without child elements, the end tag follows the text on the same line.
    if (hasElements) {
      LineEnd();
      for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) Element(c, depth + 1);
      Indent(depth);
    }
    out += "</";
    out += node.name();
    out += '>';
    LineEnd();
  }
};

} // namespace

void TXmlDocument::Write(std::string& out, bool indented) const {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The declaration ends with the body's line end; indented output already ends with CR LF after
  // the root, so only compact output adds a final LF.
  out += indented ? "\r\n" : "\n";
  Writer w{this, indented, out, [this](pugi::xml_node n) { return IsBinary(n); }};
  const pugi::xml_node root = m_Doc->document_element();
  // An empty document writes just the declaration.
  if (root) w.Element(root, 0);
  if (!indented) out += '\n';
}

std::string TXmlDocument::WriteIndented() const {
  std::string out;
  Write(out, true);
  return out;
}

std::string TXmlDocument::WriteCompact() const {
  std::string out;
  Write(out, false);
  return out;
}

} // namespace dtp::xml
