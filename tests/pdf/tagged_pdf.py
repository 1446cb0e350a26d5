"""A reader of tagged PDFs for the tests: the text of each line element of the structure
tree, read from the marked content it refers to (ActualText wins over the glyphs' own
text), and the checks a tagged document must pass. Uses pikepdf."""

import re

import pikepdf

TEXT_OPERATORS = {"Tj", "TJ", "'", '"'}
PAINT_OPERATORS = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "Do", "sh", "BI"}
STANDARD_TYPES = {
    "Document", "Part", "Art", "Sect", "Div", "BlockQuote", "Caption", "TOC", "TOCI",
    "Index", "NonStruct", "Private", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "L",
    "LI", "Lbl", "LBody", "Table", "TR", "TH", "TD", "THead", "TBody", "TFoot", "Span",
    "Quote", "Note", "Reference", "BibEntry", "Code", "Link", "Annot", "Ruby", "Warichu",
    "RB", "RT", "RP", "WT", "WP", "Figure", "Formula", "Form",
}


def text_string(value):
    return str(value)


def to_unicode_map(font):
    """Glyph code (2 bytes) -> text, from the font's ToUnicode bfchar and bfrange blocks."""
    mapping = {}
    if "/ToUnicode" not in font:
        return mapping
    cmap = font.ToUnicode.read_bytes().decode("latin-1")
    for block in re.findall(r"beginbfchar(.*?)endbfchar", cmap, re.S):
        for code, text in re.findall(r"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]*)>", block):
            mapping[int(code, 16)] = bytes.fromhex(text).decode("utf-16-be")
    for block in re.findall(r"beginbfrange(.*?)endbfrange", cmap, re.S):
        for lo, hi, text in re.findall(
                r"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>", block):
            start = int(text, 16)
            for i, code in enumerate(range(int(lo, 16), int(hi, 16) + 1)):
                mapping[code] = chr(start + i)
    return mapping


class PageContent:
    """One page's marked content: the text of each MCID, and which operators lie outside
    both tagged content and artifacts."""

    def __init__(self, page):
        self.texts = {}  # mcid -> text
        self.mcid_order = []
        self.loose = []  # (operator, index) of content outside any tag or artifact
        self.unmapped = set()  # glyph codes a font has no ToUnicode entry for
        self.nested_mcids = 0
        self.mixed = 0  # artifacts inside tagged content, or tagged content inside artifacts
        fonts = page.Resources.get("/Font", {})
        maps = {name: to_unicode_map(fonts[name]) for name in fonts.keys()}
        stack = []  # dicts: artifact, mcid, actual
        font_map = {}
        for index, (operands, operator) in enumerate(pikepdf.parse_content_stream(page)):
            op = str(operator)
            if op in ("BDC", "BMC"):
                tag = str(operands[0])
                props = operands[1] if op == "BDC" else None
                entry = {"artifact": tag == "/Artifact", "mcid": None, "actual": None}
                if isinstance(props, pikepdf.Dictionary):
                    if "/MCID" in props:
                        entry["mcid"] = int(props.MCID)
                        if any(e["mcid"] is not None for e in stack):
                            self.nested_mcids += 1
                        self.texts.setdefault(entry["mcid"], "")
                        self.mcid_order.append(entry["mcid"])
                    if "/ActualText" in props:
                        entry["actual"] = text_string(props.ActualText)
                if (entry["artifact"] and any(e["mcid"] is not None for e in stack)) or \
                        (entry["mcid"] is not None and any(e["artifact"] for e in stack)):
                    self.mixed += 1
                stack.append(entry)
                covered = any(e["actual"] is not None for e in stack[:-1])
                if entry["actual"] is not None and not covered:
                    owner = self._owner(stack)
                    if owner is not None:
                        self.texts[owner] += entry["actual"]
            elif op == "EMC":
                stack.pop()
            elif op == "Tf":
                font_map = maps.get(str(operands[0]), {})
            elif op in TEXT_OPERATORS or op in PAINT_OPERATORS:
                artifact = any(e["artifact"] for e in stack)
                owner = self._owner(stack)
                if not artifact and owner is None:
                    self.loose.append((op, index))
                if op not in TEXT_OPERATORS:
                    continue
                text = self._decode(operands, op, font_map)
                if artifact or owner is None or any(e["actual"] is not None for e in stack):
                    continue
                self.texts[owner] += text

    @staticmethod
    def _owner(stack):
        for entry in reversed(stack):
            if entry["mcid"] is not None:
                return entry["mcid"]
        return None

    def _decode(self, operands, op, font_map):
        strings = []
        if op == "TJ":
            strings = [item for item in operands[0] if isinstance(item, pikepdf.String)]
        else:
            strings = [operands[-1]]
        out = []
        for string in strings:
            data = bytes(string)
            for i in range(0, len(data) - 1, 2):
                code = (data[i] << 8) | data[i + 1]
                if code in font_map:
                    out.append(font_map[code])
                else:
                    self.unmapped.add(code)
        return "".join(out)


class TaggedDocument:
    def __init__(self, path):
        self.pdf = pikepdf.open(path)
        self.pages = {}  # page objgen -> PageContent
        self.page_list = list(self.pdf.pages)
        for page in self.page_list:
            self.pages[page.objgen] = PageContent(page)
        self.elements = []  # (type, [(page objgen, mcid)], depth)
        self.referenced = set()
        self._current = None
        root = self.pdf.Root.get("/StructTreeRoot")
        if root is not None:
            self._walk(root.K, None, 0)

    def _walk(self, kids, page, depth):
        if not isinstance(kids, pikepdf.Array):
            kids = [kids]
        for kid in kids:
            if isinstance(kid, int):
                self._note_mark(page, int(kid))
            elif isinstance(kid, pikepdf.Dictionary) and kid.get("/Type") == "/MCR":
                self._note_mark(kid.Pg.objgen, int(kid.MCID))
            elif isinstance(kid, pikepdf.Dictionary) and kid.get("/Type") == "/OBJR":
                self._current["objects"].append(kid.Obj.objgen)
            elif isinstance(kid, pikepdf.Dictionary):
                element_page = kid.Pg.objgen if "/Pg" in kid else page
                self.elements.append({"type": str(kid.S)[1:], "marks": [], "depth": depth,
                                      "element": kid, "objects": [], "parent": self._current})
                if "/K" in kid:
                    parent = self._current
                    self._current = self.elements[-1]
                    self._walk(kid.K, element_page, depth + 1)
                    self._current = parent

    def _note_mark(self, page, mcid):
        self._current["marks"].append((page, mcid))
        self.referenced.add((page, mcid))

    def element_text(self, element):
        return "".join(self.pages[page].texts.get(mcid, "\0missing") for page, mcid in
                       element["marks"])

    def line_texts(self, part=None):
        """The text of every paragraph element, in the tree's order; only those of the
        part whose title is part when one is named."""
        return [self.element_text(e) for e in self.elements
                if e["type"] == "P" and (part is None or self.part_of(e) == part)]

    def part_of(self, element):
        """The title of the Part an element lies in, None outside any."""
        while element is not None:
            if element["type"] == "Part":
                return str(element["element"].get("/T", ""))
            element = element["parent"]
        return None

    def parts(self):
        """The titles of the document's parts, in order."""
        return [str(e["element"].get("/T", "")) for e in self.elements if e["type"] == "Part"]

    def annotation_problems(self):
        """Every annotation is hidden, or a link with a description whose Link element
        (found through its StructParent) holds an object reference to it and text of the
        page; no Link element names an annotation that is not there."""
        problems = []
        hidden = 2
        nums = self.pdf.Root.get("/StructTreeRoot", {}).get("/ParentTree", {}).get("/Nums", [])
        parents = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
        links = {e["element"].objgen: e for e in self.elements if e["type"] == "Link"}
        annotations = set()
        for number, page in enumerate(self.page_list, 1):
            for annot in page.get("/Annots", []):
                annotations.add(annot.objgen)
                if int(annot.get("/F", 0)) & hidden:
                    continue
                where = f"page {number}: annotation {annot.objgen[0]}"
                if annot.get("/Subtype") != "/Link":
                    problems.append(f"{where} is a {annot.get('/Subtype')}, not a link")
                    continue
                if not str(annot.get("/Contents", "")).strip():
                    problems.append(f"{where} has no /Contents")
                if "/StructParent" not in annot:
                    problems.append(f"{where} has no /StructParent")
                    continue
                parent = parents.get(int(annot.StructParent))
                if not isinstance(parent, pikepdf.Dictionary) or parent.objgen not in links:
                    problems.append(f"{where}: its parent tree entry is no Link element")
                    continue
                link = links[parent.objgen]
                if annot.objgen not in link["objects"]:
                    problems.append(f"{where}: its Link element has no object reference to it")
                if not link["marks"] or not self.element_text(link).strip():
                    problems.append(f"{where}: its Link element holds no text")
                elif any(page.objgen != mark_page for mark_page, _ in link["marks"]):
                    problems.append(f"{where}: its Link element's text is on another page")
        for element in self.elements:
            for obj in element["objects"]:
                if obj not in annotations:
                    problems.append(f"a {element['type']} element refers to object {obj[0]}, "
                                    "no annotation of a page")
        return problems

    def content_problems(self):
        """Every text or painting operator outside both referenced tagged content and
        artifacts; marked content numbers the tree misses or names twice."""
        problems = []
        for number, page in enumerate(self.page_list, 1):
            content = self.pages[page.objgen]
            for op, index in content.loose:
                problems.append(f"page {number}: {op} (operator {index}) is neither tagged "
                                "nor an artifact")
            if len(set(content.mcid_order)) != len(content.mcid_order):
                problems.append(f"page {number}: a marked-content number is used twice")
            if content.nested_mcids:
                problems.append(f"page {number}: tagged content nested in tagged content")
            if content.mixed:
                problems.append(f"page {number}: artifacts and tagged content nested")
            for mcid in content.mcid_order:
                if (page.objgen, mcid) not in self.referenced:
                    problems.append(f"page {number}: MCID {mcid} is in no structure element")
        for page, mcid in self.referenced:
            if mcid not in self.pages[page].texts:
                problems.append(f"the tree names MCID {mcid} that its page does not have")
        problems += self._parent_tree_problems()
        return problems

    def _parent_tree_problems(self):
        problems = []
        if "/StructTreeRoot" not in self.pdf.Root:
            return ["no structure tree"]
        root = self.pdf.Root.StructTreeRoot
        nums = root.ParentTree.Nums
        parents = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
        arrays = {}
        for number, page in enumerate(self.page_list, 1):
            if "/StructParents" not in page:
                problems.append(f"page {number} has no StructParents")
                continue
            array = parents.get(int(page.StructParents))
            if array is None:
                problems.append(f"page {number}: no parent tree entry")
                continue
            arrays[page.objgen] = [item.objgen for item in array]
        for element in self.elements:
            for mark_page, mcid in element["marks"]:
                array = arrays.get(mark_page, [])
                if mcid >= len(array) or array[mcid] != element["element"].objgen:
                    problems.append(f"MCID {mcid}'s parent in the parent tree is wrong")
        return problems

    def accessibility_problems(self):
        """The machine-checkable rules of an accessible document that hold here."""
        problems = []
        root = self.pdf.Root
        if root.get("/MarkInfo", {}).get("/Marked") is not True:
            problems.append("MarkInfo /Marked is not true")
        if not str(root.get("/Lang", "")):
            problems.append("no /Lang")
        if root.get("/ViewerPreferences", {}).get("/DisplayDocTitle") is not True:
            problems.append("DisplayDocTitle is not true")
        if "/Metadata" not in root:
            problems.append("no XMP metadata")
        else:
            xmp = root.Metadata.read_bytes().decode("utf-8")
            if "<pdfuaid:part>1</pdfuaid:part>" not in xmp:
                problems.append("the metadata do not name PDF/UA-1")
            title = re.search(r"<dc:title>.*?<rdf:li[^>]*>(.*?)</rdf:li>", xmp, re.S)
            if not title or not title.group(1).strip():
                problems.append("the metadata have no dc:title")
        if not str(self.pdf.trailer.get("/Info", {}).get("/Title", "")):
            problems.append("the document information has no title")
        for number, page in enumerate(self.page_list, 1):
            if page.get("/Tabs") != "/S":
                problems.append(f"page {number}: /Tabs is not /S")
            for name, font in page.Resources.get("/Font", {}).items():
                descendant = font.DescendantFonts[0] if "/DescendantFonts" in font else font
                descriptor = descendant.get("/FontDescriptor", {})
                if not any(k in descriptor for k in ("/FontFile", "/FontFile2", "/FontFile3")):
                    problems.append(f"page {number}: font {name} is not embedded")
                if "/ToUnicode" not in font:
                    problems.append(f"page {number}: font {name} has no ToUnicode map")
            if self.pages[page.objgen].unmapped:
                problems.append(f"page {number}: glyph codes without Unicode: "
                                f"{sorted(self.pages[page.objgen].unmapped)[:5]}")
        problems += self.annotation_problems()
        role_map = root.get("/StructTreeRoot", {}).get("/RoleMap", {})
        for element in self.elements:
            kind = element["type"]
            if kind not in STANDARD_TYPES and f"/{kind}" not in role_map:
                problems.append(f"structure type {kind} is neither standard nor role-mapped")
        return problems
