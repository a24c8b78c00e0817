// Takes the address of every public member of InStream, so that a program
// holding it links only when the one header it includes reaches the
// definition of each. Included after that header; includes nothing itself.
#pragma once

// Forces the linker to find a definition for the InStream members named here by storing their
// addresses at run time. keepEveryStreamMember passes each address to keepMember, which writes it
// to a volatile static, so the reference cannot be optimised away. Names with one signature are
// deduced, while overloaded ones are picked by an explicit pointer type. InStream, umpira::Label
// and std::string must be declared before this point.
template <typename Member>
void keepMember(Member member) {
  // There is one object for each distinct Member type, so members with the same signature
  // overwrite each other's address; that is harmless, as only the write matters. The object is
  // never read, hence maybe_unused.
  [[maybe_unused]] static volatile Member kept;
  kept = member;
}

// Being inline, it may appear in several source files of one program. Compilers commonly emit an
// inline function only where it is used, so a program has to use it for the link check to take
// place.
inline void keepEveryStreamMember() {
  using Text = const std::string&;
  using Ending = void (InStream::*)(int, const char*);
  using TextEnding = void (InStream::*)(int, Text);
  using Token = std::string (InStream::*)();
  using CheckedToken = std::string (InStream::*)(Text, Text);
  using Long = long long (InStream::*)();
  using RangedLong = long long (InStream::*)(long long, long long, Text);
  using Int = int (InStream::*)();
  using RangedInt = int (InStream::*)(int, int, Text);
  using Double = double (InStream::*)();
  using RangedDouble = double (InStream::*)(double, double, Text);
  using LabelledInt = int (InStream::*)(int, int, Text, umpira::Label);
  using LabelledLong = long long (InStream::*)(long long, long long, Text, umpira::Label);
  using LabelledDouble = double (InStream::*)(double, double, Text, umpira::Label);
  keepMember(&InStream::lookChar);
  keepMember(&InStream::takeChar);
  keepMember(&InStream::passChar);
  keepMember(&InStream::pushBackChar);
  keepMember(&InStream::skipWhitespace);
  keepMember(&InStream::atEof);
  keepMember(&InStream::atEofAfterBlanks);
  keepMember(&InStream::atEoln);
  keepMember(&InStream::atEolnAfterBlanks);
  // finish has a const char* and a std::string form, so a bare &InStream::finish would be
  // ambiguous. The alias must match the signature exactly: a changed parameter or return type
  // stops the compilation here.
  keepMember<Ending>(&InStream::finish);
  keepMember<TextEnding>(&InStream::finish);
  keepMember(&InStream::open);
  keepMember(&InStream::attach);
  keepMember(&InStream::reopen);
  keepMember(&InStream::closeFile);
  keepMember(&InStream::expectEof);
  keepMember(&InStream::expectEoln);
  keepMember(&InStream::expectChar);
  keepMember(&InStream::expectSpace);
  keepMember(&InStream::nextLine);
  keepMember<Token>(&InStream::nextToken);
  keepMember<Token>(&InStream::readToken);
  keepMember<Token>(&InStream::readLine);
  keepMember<Token>(&InStream::readString);
  keepMember<CheckedToken>(&InStream::nextToken);
  keepMember<CheckedToken>(&InStream::readToken);
  keepMember<CheckedToken>(&InStream::readLine);
  keepMember<CheckedToken>(&InStream::readString);
  keepMember<Long>(&InStream::readLong);
  keepMember<RangedLong>(&InStream::readLong);
  keepMember<Int>(&InStream::readInt);
  keepMember<Int>(&InStream::readInteger);
  keepMember<RangedInt>(&InStream::readInt);
  keepMember<RangedInt>(&InStream::readInteger);
  keepMember<Double>(&InStream::readDouble);
  keepMember<Double>(&InStream::readReal);
  keepMember<RangedDouble>(&InStream::readDouble);
  keepMember<RangedDouble>(&InStream::readReal);
  // The overloads taking a Label are separate functions from the ranged ones above, so they need
  // their own entries.
  keepMember<LabelledInt>(&InStream::readInt);
  keepMember<LabelledLong>(&InStream::readLong);
  keepMember<LabelledDouble>(&InStream::readDouble);
}
