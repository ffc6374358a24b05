#include "compile/demo_world.hpp"

#include "platform/cp852.hpp"

namespace vartomel {

namespace {

void Describe(LocationRecord& location, std::string_view utf8) {
    SetText(location.description, kDescriptionSize, Utf8ToCp852(utf8));
}

}  // namespace

WorldFiles DemoWorld() {
    WorldFiles w;
    enum : std::int16_t { kClearing = 1, kPath = 2, kHut = 3 };
    enum : std::int16_t { kRope = 1, kLamp = 2, kKey = 3, kStump = 4, kKnife = 5, kTable = 6 };

    LocationRecord& clearing = w.Location(kClearing);
    Describe(clearing,
             "Stojíš na mýtině uprostřed hlubokého lesa. Mezi stromy se válí ranní mlha\r"
             "a odněkud zdálky je slyšet potok.\rNa sever vede úzká pěšina.");
    clearing.exits[0] = kPath;
    clearing.items[0] = kRope;
    clearing.items[1] = kStump;

    LocationRecord& path = w.Location(kPath);
    Describe(path, "Pěšina se vine mezi smrky. Na jihu je mýtina, na východě stojí stará chata.");
    path.exits[1] = kClearing;
    path.exits[2] = kHut;
    path.items[0] = kLamp;

    LocationRecord& hut = w.Location(kHut);
    Describe(hut,
             "Jsi ve staré dřevěné chatě. Pod oknem stojí stůl, v rohu je krb.\r"
             "Dveře na západ vedou zpátky na pěšinu.");
    hut.exits[3] = kPath;
    hut.items[0] = kTable;
    hut.items[1] = kKey;

    w.Item(kRope, Utf8ToCp852("Lano"));
    w.Item(kLamp, Utf8ToCp852("Lampa"));
    w.Item(kKey, Utf8ToCp852("Starý klíč"));
    w.Item(kStump, Utf8ToCp852("Pařez"), false);
    w.Item(kKnife, Utf8ToCp852("Nůž"));
    w.Item(kTable, Utf8ToCp852("Stůl"), false);
    // Every item has its texts, so that each command on it shows something.
    struct ItemTexts {
        std::int16_t item;
        const char* take;
        const char* examine;
    } kTexts[] = {
        {kRope, "Vzal jsi lano.", "Kus starého lana."},
        {kLamp, "Vzal jsi lampu.", "Petrolejová lampa."},
        {kKey, "Sebral jsi klíč.", "Malý rezavý klíč."},
        {kStump, "Pařez je zarostlý v zemi.", "Starý pařez porostlý mechem."},
        {kKnife, "Nůž už máš.", "Malý zavírací nůž."},
        {kTable, "Stůl je moc těžký.", "Těžký dubový stůl."},
    };
    for (const ItemTexts& texts : kTexts) {
        const auto index = static_cast<std::size_t>(texts.item - 1);
        SetTextRecord(w.takeTexts, index, Utf8ToCp852(texts.take));
        SetTextRecord(w.examineTexts, index, Utf8ToCp852(texts.examine));
        SetTextRecord(w.specialUseTexts, index, Utf8ToCp852("Nic se nestalo."));
        SetTextRecord(w.stagedExamineTexts, 3 * index + 2, {});
        for (std::size_t k = 0; k < 5; ++k)
            SetTextRecord(w.stagedUseTexts, 5 * index + k, Utf8ToCp852("Tady to nic nedělá."));
    }
    w.itemDeathTexts.resize(std::size(kTexts));
    w.hero.location = kClearing;
    w.hero.carried[0] = kKnife;

    w.Intro(
        Utf8ToCp852("Vítej ve hře VARTOMEL.\r\r"
                    "Probouzíš se na lesní mýtině a nevíš, jak ses sem dostal.\r"
                    "Rozhlédni se kolem příkazem O, chodit můžeš příkazy S, J, V a Z.\r"));
    w.Ending(Utf8ToCp852("Vyšel jsi z lesa. Tím ukázka končí.\r"));
    return w;
}

std::string DemoLogo() {
    return Utf8ToCp852(
        "\r\n\r\n"
        "                    V   V   AAA   RRRR  TTTTT  OOO   M   M  EEEEE  L\r\n"
        "                    V   V  A   A  R   R   T   O   O  MM MM  E      L\r\n"
        "                    V   V  AAAAA  RRRR    T   O   O  M M M  EEEE   L\r\n"
        "                     V V   A   A  R  R    T   O   O  M   M  E      L\r\n"
        "                      V    A   A  R   R   T    OOO   M   M  EEEEE  LLLLL\r\n"
        "\r\n"
        "                         textová hra v terminálu - ukázkový svět\r\n");
}

std::string DemoHelp() {
    // One line of help.txt a row, cut by CR LF as a DOS text file is.
    constexpr const char* kLines[] = {
        "                                 NÁPOVĚDA",
        "",
        "Příkazy píšeš na řádek dole a potvrzuješ je klávesou Enter; můžeš je psát",
        "malými i velkými písmeny.",
        "",
        "  S, J, V, Z        jdi na sever, na jih, na východ, na západ",
        "  O                 rozhlédni se",
        "  SEB věc, VEZ věc  seber věc",
        "  PRO věc           prozkoumej věc nebo postavu",
        "  POU věc           použij věc",
        "  POL věc, ZAH věc  polož věc",
        "  SAVE, LOAD        ulož pozici, nahraj uloženou pozici",
        "  NEWGAME           začni hru znovu",
        "  HELP              tahle nápověda",
        "  END, EXIT         konec hry",
        "",
        "  F1  nápověda                    F2  ulož pozici",
        "  F3  nahraj pozici               F4  zopakuj poslední příkaz",
        "  šipky nahoru a dolů             posouvají seznam věcí, které vidíš",
        "  PgUp a PgDn                     posouvají inventář",
        "",
        "Uložená pozice zůstane na disku i po konci hry.",
        "",
        "Zmáčkni libovolnou klávesu a hra pokračuje.",
    };
    std::string help;
    for (const char* line : kLines) help += Utf8ToCp852(line) + "\r\n";
    return help;
}

}  // namespace vartomel
