#!/usr/bin/env python3
"""Writes data/GED55.GMR from the GEDCOM 5.5 structure tables.

Usage: make_grammar.py REFERENCE_DIR OUTPUT
REFERENCE_DIR holds substructures.tsv and payloads.tsv (tag, parent structure, payload).
Every standard tag is placed where the standard allows it; the action code of each line is
chosen by Code() below from the tag path. Structures that contain themselves (a note inside a
citation inside a note) are expanded once on each path.
"""
import re
import sys
from collections import OrderedDict

ref, out_path = sys.argv[1], sys.argv[2]
children = OrderedDict()
for line in open(f"{ref}/substructures.tsv", encoding="utf-8").read().splitlines()[1:]:
    sup, tag, struct = line.split("\t")
    children.setdefault(sup, []).append((tag, struct))
payload = {}
for line in open(f"{ref}/payloads.tsv", encoding="utf-8").read().splitlines()[1:]:
    parts = line.split("\t")
    payload[parts[0]] = parts[1] if len(parts) > 1 else ""

IND_EVENTS_A = "BIRT CHR ADOP BAPM BARM BASM BLES CHRA CONF FCOM ORDN NATU EMIG IMMI CENS PROB WILL GRAD RETI EVEN".split()
IND_EVENTS_B = "DEAT BURI CREM".split()
IND_ATTRS = "CAST DSCR EDUC IDNO NATI NCHI NMR OCCU PROP RELI RESI SSN TITL".split()
LDS_IND = "BAPL CONL ENDL SLGC".split()
FAM_EVENTS = "ANUL CENS DIV DIVF ENGA MARB MARC MARR MARL MARS EVEN".split()


def citation(p, base):
    """Codes below a source citation whose start code is base (the same step in every family)."""
    page, data, ddate, text, tcont, quay, note, ncont, other = base
    t = p[0]
    if len(p) == 1:
        return {"PAGE": page, "DATA": data, "QUAY": quay, "NOTE": note, "TEXT": text,
                "CONT": tcont, "CONC": tcont + 1 if tcont in (477, 887, 1027, 1227, 1347) else tcont}.get(t, other)
    if t == "DATA":
        if p[1] == "DATE":
            return ddate
        if p[1] == "TEXT":
            return text if len(p) == 2 else tcont
        return other
    if t == "TEXT":
        return tcont
    if t == "NOTE":
        return ncont if p[1] in ("CONT", "CONC") else other
    return other


# Citation code tables: PAGE, DATA, DATA.DATE, TEXT, TEXT.CONT, QUAY, NOTE, NOTE.CONT, other.
CIT_FAM_EVENT = (470, 472, 474, 476, 477, 480, 450, 460, 472)
CIT_FAM = (600, 602, 604, 606, 607, 610, 580, 590, 602)
CIT_NAME = (760, 1222, 474, 476, 774, 770, 740, 750, 1222)
CIT_ATTR = (880, 882, 884, 886, 887, 890, 860, 870, 882)
CIT_EVENT_A = (1020, 1022, 1024, 1026, 1027, 1030, 1000, 1010, 1022)
CIT_EVENT_B = (1220, 1222, 1224, 1226, 1227, 1230, 1200, 1210, 1222)
CIT_INDI = (1340, 1342, 1344, 1346, 1347, 1350, 1320, 1330, 1342)


def note_codes(rest, note, cont):
    return note if not rest else (cont if rest[-1] in ("CONT", "CONC") else cont)


def under_note(rest, cont, cit_start, cit, other):
    """Codes of the lines below a NOTE: continuation lines and a citation of the note."""
    if rest[0] in ("CONT", "CONC"):
        return cont
    if rest[0] == "SOUR":
        return cit_start if len(rest) == 1 else citation(rest[1:], cit)
    return other


def person(p):
    t = p[0]
    if len(p) == 1:
        if t == "NAME": return 710
        if t == "SEX": return 780
        if t == "SOUR": return 1310
        if t == "NOTE": return 1290
        if t in IND_EVENTS_A: return 900
        if t in IND_EVENTS_B: return 1100
        if t in IND_ATTRS: return 1254
        if t in LDS_IND: return 1260
        if t in ("RESN", "RFN", "AFN", "RIN", "REFN"): return 704
        return 1222  # FAMC, FAMS, ALIA, ASSO, ANCI, DESI, SUBM, OBJE, CHAN
    s, rest = p[1], p[2:]
    if t == "SOUR":
        return citation(p[1:], CIT_INDI)
    if t == "NOTE":
        return under_note(p[1:], 1300, 1310, CIT_INDI, 1222)
    if t == "NAME":
        if not rest:
            return {"NPFX": 721, "GIVN": 722, "NICK": 724, "SPFX": 725, "SURN": 726, "NSFX": 727,
                    "SOUR": 730, "NOTE": 740, "DATE": 720}.get(s, 1222)
        if s == "SOUR": return citation(rest, CIT_NAME)
        if s == "NOTE": return under_note(rest, 750, 730, CIT_NAME, 1222)
        return 1222
    if t in IND_EVENTS_A or t in IND_EVENTS_B:
        b = 900 if t in IND_EVENTS_A else 1100
        cit = CIT_EVENT_A if b == 900 else CIT_EVENT_B
        if not rest:
            return {"DATE": b + 10, "PLAC": b + 20, "TYPE": b + 4, "CAUS": b + 4, "ADDR": 952 if b == 900 else 1154,
                    "AGE": b + 53, "AGNC": b + 55, "PHON": b + 55, "SOUR": b + 90, "NOTE": b + 40,
                    "FAMC": 1222, "OBJE": 1222}.get(s, b + 4)
        if s == "SOUR": return citation(rest, cit)
        if s == "NOTE": return under_note(rest, b + 50, b + 90, cit, 1222)
        if s == "PLAC" and rest[0] == "SOUR": return b + 90 if len(rest) == 1 else citation(rest[1:], cit)
        if s == "PLAC" and rest[0] == "NOTE": return b + 40 if len(rest) == 1 else under_note(rest[1:], b + 50, b + 90, cit, 1222)
        return 1222
    if t in IND_ATTRS or t in LDS_IND:
        if not rest:
            return {"DATE": 812, "PLAC": 811, "TYPE": 813, "CAUS": 813, "TEMP": 813, "STAT": 813, "ADDR": 822,
                    "AGE": 824, "AGNC": 826, "PHON": 826, "SOUR": 850, "NOTE": 800,
                    "FAMC": 1222, "OBJE": 1222}.get(s, 813)
        if s == "SOUR": return citation(rest, CIT_ATTR)
        if s == "NOTE": return under_note(rest, 810, 850, CIT_ATTR, 1222)
        if s == "PLAC" and rest[0] == "SOUR": return 850 if len(rest) == 1 else citation(rest[1:], CIT_ATTR)
        if s == "PLAC" and rest[0] == "NOTE": return 800 if len(rest) == 1 else under_note(rest[1:], 810, 850, CIT_ATTR, 1222)
        return 1222
    if p[-1] == "NOTE": return 1290
    if p[-2:-1] == ["NOTE"] and p[-1] in ("CONT", "CONC"): return 1300
    if p[-1] == "SOUR" and len(p) == 2: return 1310
    return 1222


def family(p):
    t = p[0]
    if len(p) == 1:
        return {"HUSB": 280, "WIFE": 282, "CHIL": 284, "SUBM": 286, "NCHI": 302, "REFN": 513, "RIN": 520,
                "SLGS": 530, "NOTE": 550, "SOUR": 570, "OBJE": 680, "CHAN": 692}.get(t, 310 if t in FAM_EVENTS else 488)
    s, rest = p[1], p[2:]
    if t == "SOUR": return citation(p[1:], CIT_FAM)
    if t == "NOTE":
        return under_note(p[1:], 560, 570, CIT_FAM, 488)
    if t == "CHAN": return 692
    if t in FAM_EVENTS or t == "SLGS":
        if not rest:
            return {"DATE": 320, "PLAC": 330, "TYPE": 314, "TEMP": 314, "STAT": 314, "AGNC": 402, "CAUS": 404,
                    "ADDR": 406, "PHON": 406, "HUSB": 485, "WIFE": 485, "SOUR": 440, "NOTE": 350,
                    "OBJE": 488}.get(s, 314)
        if s == "HUSB" and rest == ["AGE"]: return 487
        if s == "WIFE" and rest == ["AGE"]: return 489
        if s == "SOUR": return citation(rest, CIT_FAM_EVENT)
        if s == "NOTE": return under_note(rest, 360, 440, CIT_FAM_EVENT, 488)
        if s == "PLAC" and rest[0] == "SOUR": return 440 if len(rest) == 1 else citation(rest[1:], CIT_FAM_EVENT)
        if s == "PLAC" and rest[0] == "NOTE": return 350 if len(rest) == 1 else under_note(rest[1:], 360, 440, CIT_FAM_EVENT, 488)
        return 488
    if p[-1] == "NOTE": return 550
    if p[-2:-1] == ["NOTE"] and p[-1] in ("CONT", "CONC"): return 560
    return 488


def header(p):
    path = ".".join(p)
    return {"SOUR": 20, "SOUR.VERS": 30, "SOUR.NAME": 40, "SOUR.CORP": 50, "SOUR.CORP.ADDR": 60,
            "SOUR.CORP.ADDR.CONT": 70, "SOUR.CORP.PHON": 140, "SOUR.DATA": 142, "SOUR.DATA.DATE": 144,
            "SOUR.DATA.COPR": 146, "DEST": 150, "DATE": 160, "FILE": 180, "COPR": 190, "GEDC.VERS": 210,
            "GEDC.FORM": 220, "CHAR": 230, "NOTE": 240, "NOTE.CONT": 250, "NOTE.CONC": 260,
            "SUBM": 200, "SUBN": 200, "GEDC": 200, "PLAC": 200}.get(path, 80)


def source(p):
    t = p[0]
    if len(p) == 1:
        return {"AUTH": 1610, "TITL": 1640, "PUBL": 1670, "TEXT": 1692, "NOTE": 1570, "REPO": 1390}.get(t, 1390)
    if t == "AUTH": return 1620 if p[1] == "CONT" else 1630
    if t == "TITL": return 1650 if p[1] == "CONT" else 1660
    if t == "PUBL": return 1680 if p[1] == "CONT" else 1690
    if t == "TEXT": return 1694 if p[1] == "CONT" else 1696
    if t == "NOTE": return 1580
    if t == "REPO":
        if p[1:] == ["CALN"]: return 1710
        if p[1:] == ["CALN", "MEDI"]: return 1720
        if p[1] == "NOTE": return 1740 if len(p) == 2 else 1750
        return 1390
    if t == "DATA" and p[1] == "NOTE": return 1570 if len(p) == 2 else 1580
    return 1390


def repository(p):
    t = p[0]
    if len(p) == 1:
        return {"NAME": 1510, "ADDR": 1520, "PHON": 1550, "NOTE": 1570}.get(t, 1390)
    if t == "ADDR": return 1540 if p[1] == "CONT" else 1390
    if t == "NOTE": return 1580
    return 1390


def submitter(p):
    t = p[0]
    if len(p) == 1:
        return {"NAME": 1810, "ADDR": 1820, "PHON": 1850, "LANG": 1840}.get(t, 1845)
    if t == "ADDR": return 1830 if p[1] == "CONT" else 1840
    return 1845


def note_record(p):
    return 1370 if p[0] in ("CONT", "CONC") and len(p) == 1 else 1390


def Code(rec, p):
    if not p:
        return {"HEAD": 10, "INDI": 700, "FAM": 300, "SOUR": 1600, "REPO": 1500, "NOTE": 1380,
                "SUBM": 1800, "OBJE": 1390, "SUBN": 1390, "TRLR": 10000}[rec]
    if rec == "HEAD": return header(p)
    if rec == "INDI": return person(p)
    if rec == "FAM": return family(p)
    if rec == "SOUR": return source(p)
    if rec == "REPO": return repository(p)
    if rec == "SUBM": return submitter(p)
    if rec == "NOTE": return note_record(p)
    return 1390  # OBJE and SUBN records: read and passed over


def xref_of(structs):
    for s in structs:
        pl = payload.get(s, "")
        if "XREF:" in pl:
            return pl.split("XREF:")[1].split(">")[0]
    return ""


out = []


def emit(level, tag, structs, rec, path, seen):
    code = Code(rec, path)
    xr = xref_of(structs)
    if level == 0:
        head = f"0 @XREF:{tag}@ {tag}" if tag not in ("HEAD", "TRLR") else f"0 {tag}"
    else:
        head = f"{level} {tag}" + (f" @XREF:{xr}@" if xr else "")
    out.append(f"{'  ' * level}{head} {{{code}}}")
    # Children of all alternative forms, merged by tag in order of first appearance.
    kids = OrderedDict()
    for s in structs:
        for ctag, cstruct in children.get(s, []):
            kids.setdefault(ctag, []).append(cstruct)
    for ctag, cstructs in kids.items():
        base = {re.sub(r"#\d+", "", c) for c in cstructs}
        if base & seen:
            continue
        emit(level + 1, ctag, cstructs, rec, path + [ctag], seen | base)
    emit_extra(level, rec, path)


def emit_extra(level, rec, path):
    for etag, ecode, comment in EXTRA.get((rec, ".".join(path)), []):
        if comment:
            out.append(f"{'  ' * (level + 1)}; {comment}")
        out.append(f"{'  ' * (level + 1)}{level + 1} {etag} {{{ecode}}}")
        emit_extra(level + 1, rec, path + [etag])


# Lines of the sibling program's files (tags beginning with "_") and other accepted extras.
EXTRA = {
    ("HEAD", ""): [("_FWTAGS", 270, "sibling program: its own tags follow; unknown ones are passed over quietly")],
    ("INDI", "NAME"): [("DATE", 720, "date of change of a further name (an alias), written by the sibling program")],
    ("INDI", "FAMC"): [("_DEFINITE", 1251, "sibling program: Y when the child link is definite")],
    ("INDI", ""): [("_FIELD", 1392, "custom data: the value names a user-defined field"),
                   ("_FWNOTEDESC", 1301, "sibling program: description of the note before"),
                   ("_FWNOTEPRIV", 1302, "sibling program: privacy level of the note before"),
                   ("_FWNOTETITL", 1303, "sibling program: title for the next note"),
                   ("_FWNOTEEND", 1304, "sibling program: end of a note title"),
                   ("_FWLAYER", 1395, "sibling program: layers, chart marks and pictures (passed over)"),
                   ("_FWMARK", 1396, None), ("_FWPICT", 1397, None)],
    ("INDI", "_FIELD"): [("_DATA", 1394, "the data of that field"),
                         ("SOUR", 2100, "citation of that field: 2130 PAGE, 2140 QUAY, 2110/2120 its note")],
    ("INDI", "_FIELD.SOUR"): [("PAGE", 2130, None), ("QUAY", 2140, None), ("NOTE", 2110, None)],
    ("INDI", "_FIELD.SOUR.NOTE"): [("CONT", 2120, None), ("CONC", 2120, None)],
    ("FAM", "_FIELD"): [("_DATA", 696, "the data of that field"),
                        ("SOUR", 2000, "citation of that field: 2030 PAGE, 2040 QUAY, 2010/2020 its note")],
    ("FAM", "_FIELD.SOUR"): [("PAGE", 2030, None), ("QUAY", 2040, None), ("NOTE", 2010, None)],
    ("FAM", "_FIELD.SOUR.NOTE"): [("CONT", 2020, None), ("CONC", 2020, None)],
    ("FAM", "CHIL"): [("_DEFINITE", 511, "sibling program: Y when the child link is definite")],
    ("FAM", ""): [("_FIELD", 694, "custom data: the value names a user-defined field"),
                  ("_FWRECT", 690, "sibling program: family box position, two numbers"),
                  ("_FWNOTEDESC", 561, "sibling program: description of the note before"),
                  ("_FWNOTEPRIV", 562, "sibling program: privacy level of the note before"),
                  ("_FWNOTETITL", 563, "sibling program: title for the next note"),
                  ("_FWNOTEEND", 564, "sibling program: end of a note title"),
                  ("_FWLAYER", 697, "sibling program: layers, chart marks and pictures (passed over)"),
                  ("_FWMARK", 698, None), ("_FWPICT", 699, None)],
}

RECORD_NOTES = {
    "HEAD": "Header. 10 starts it; 20 to 230 make the lines of the header list (230: character set);\n"
            "; 240 to 260 are the header note and its continuation lines; 200 and 80 are read and listed or passed over.",
    "SUBM": "Submitter: the record starts a note that the header's SUBM pointer shows as the submitter text.\n"
            "; 1810 NAME, 1820/1830/1840 address and other lines, 1850 PHON; all keep the note open.",
    "SUBN": "Submission record: read and passed over (1390).",
    "FAM": "Family. 280/282/284 HUSB, WIFE, CHIL pointers; 302/513/520/530 family fields; 310 events (Y assertion);\n"
           "; 320 event DATE, 330 PLAC, 314/402/404/406 other event lines, 487/489 HUSB.AGE and WIFE.AGE;\n"
           "; citations: 440 under an event (470 PAGE, 474 DATA.DATE, 476 TEXT, 480 QUAY), 570 of the whole record\n"
           "; (600, 604, 606, 610); notes: 350/360 under events, 550/560 of the record; 488, 680, 692 passed over.",
    "INDI": "Person. 710 NAME (721 to 727 name pieces, 724 NICK gives alias first names, 730 name citation);\n"
            "; 780 SEX; 704 record numbers; 900 events of life (910 DATE, 920 PLAC, 904/952/953/955 other lines,\n"
            "; 990 citation); 1100 DEAT, BURI and CREM (1110, 1120, 1104/1120/1153 to 1155, 1190), which mark the person dead;\n"
            "; 1254 attributes and 1260 LDS ordinances (812 DATE, 811 PLAC, 813/822/824/826, 850 citation);\n"
            "; 1310 citation of the record (1340 PAGE, 1344 DATA.DATE, 1346 TEXT, 1350 QUAY); 1290/1300 notes;\n"
            "; FAMC, FAMS and other pointers go to the reference table (1222, passed over otherwise).",
    "OBJE": "Multimedia record: read and passed over (1390).",
    "NOTE": "Note record: the record starts a note, 1370 continues it.",
    "REPO": "Repository: 1510 NAME, 1520 ADDR with 1540 continuation lines (the address note), 1550 PHON, 1570/1580 note.",
    "SOUR": "Source: 1610 AUTH, 1640 TITL, 1670 PUBL (publication note), 1692 TEXT, 1570/1580 notes;\n"
            "; REPO pointer with 1710 CALN and 1720 MEDI; continuation lines keep their note open.",
    "TRLR": "Trailer: 10000 ends the file.",
}

out.append("; Grammar of GEDCOM 5.5 lineage-linked files.")
out.append(";")
out.append("; Each line: level, tag (or [alternative tags], or @XREF:TYPE@ TAG for a record that carries its own")
out.append("; identifier), @XREF:TYPE@ when the line points at a record of that type, and {action code}.")
out.append("; Lines below a tag are the tags allowed under it, in the places the GEDCOM 5.5 standard gives them.")
out.append("; The action code tells the loader what to do with the line; 1222, 1342, 1390, 200, 488 and")
out.append("; the other codes of no action accept a line without storing it.")
out.append("; Generated by src/gedcom/make_grammar.py from the GEDCOM 5.5 structure tables.")
out.append("")
out.append("0 SIGNATURE GEDCOM 5.5 grammar for Orrimber Viewer, 1")
records = [(t, s) for t, s in children[""]]
order = ["HEAD", "SUBM", "SUBN", "FAM", "INDI", "OBJE", "NOTE", "REPO", "SOUR", "TRLR"]
records.sort(key=lambda r: order.index(r[0]))
for tag, struct in records:
    out.append("")
    out.append("; " + RECORD_NOTES[tag])
    emit(0, tag, [struct], tag, [], {re.sub(r"#\d+", "", struct)})

open(out_path, "w", encoding="ascii", newline="\r\n").write("\n".join(out) + "\n")
print(len(out), "lines")
