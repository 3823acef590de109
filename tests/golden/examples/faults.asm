program MyTarvek;

var
  a,b,c,d: integer;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	mov	eax,InpVar
	mov	a,eax	{ 1:	:= (a, InpVar) }
	inc	eax	{ 2:	+ (a, 1) }
	mov	b,eax	{ 3:	:= (b, ^2) }
	mov	eax,a
	add	eax,a	{ 4:	+ (a, a) }
	mov	a,eax	{ 5:	:= (a, ^4) }
	inc	eax	{ 6:	+ (a, 1) }
	mov	c,eax	{ 7:	:= (c, ^6) }
	mov	eax,-2147483647
	mov	d,eax	{ 8:	:= (d, -2147483647) }
	mov	eax,b
	sub	eax,c	{ 9:	- (b, c) }
	add	eax,d	{ 10:	+ (^9, d) }
	mov	Result,eax	{ 11:	:= (CompileTest, ^10) }
	nop		{ 12:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
